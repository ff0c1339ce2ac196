#include "platform/qt/picturebox.h"

#include <QPainter>
#include <QResizeEvent>

namespace kadon {

PictureBox::PictureBox(const std::string& name, int width, int height, QWidget* parent)
    : QWidget(parent), target_(width, height, name) {
  resize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Drawing goes into the image; the widget only asks for a repaint, which
  // Qt merges until the event loop runs.
  target_.SetChangedCallback([this] { update(); });
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The image stays at 15 twips a pixel; on a scaled screen the widget
  // scales it, never the drawing.
  p.drawImage(QRect(0, 0, width(), height()), target_.Image(),
              QRect(0, 0, width(), height()));
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  target_.Resize(event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
}

}  // namespace kadon

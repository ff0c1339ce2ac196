// A picture box: a widget that shows the drawing kept in its image target,
// so that what is drawn persists and is repainted from the image. The
// plotting class draws on Target(); the owner calls DrawingFinished() at
// the end of each drawing (for the snapshots).
#ifndef KADON_PLATFORM_QT_PICTUREBOX_H
#define KADON_PLATFORM_QT_PICTUREBOX_H

#include <QWidget>
#include <string>

#include "platform/qt/qtdrawtarget.h"

namespace kadon {

class PictureBox : public QWidget {
public:
  // `name` names the picture in snapshot files.
  PictureBox(const std::string& name, int width, int height, QWidget* parent = nullptr);

  ImageTarget& Target() { return target_; }
  std::string DrawingFinished() { return target_.DrawingFinished(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  ImageTarget target_;
};

}  // namespace kadon

#endif  // KADON_PLATFORM_QT_PICTUREBOX_H

// The one QApplication of a window test program, made at first use, with
// the Qt UI service installed (unattended under the tests' environment).
#ifndef KADON_TESTS_MAIN_SHELL_QTAPP_H
#define KADON_TESTS_MAIN_SHELL_QTAPP_H

#include <QApplication>

#include "platform/qt/qtplatform.h"

namespace kadon::test {

inline QApplication& QtApp() {
  static int argc = 1;
  static char name[] = "kd_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    InitQtPlatform("kd");
    return a;
  }();
  return *app;
}

}  // namespace kadon::test

#endif  // KADON_TESTS_MAIN_SHELL_QTAPP_H

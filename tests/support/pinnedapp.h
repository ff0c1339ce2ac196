// The one QApplication of a window test program, made at first use on the
// offscreen platform with a pinned screen (so that sizes in pixels and
// maximised windows do not depend on the machine), with the Qt UI service
// installed under `program`'s name.
#ifndef KADON_TESTS_SUPPORT_PINNEDAPP_H
#define KADON_TESTS_SUPPORT_PINNEDAPP_H

#include <QApplication>
#include <cstdlib>
#include <string>

#include "platform/qt/qtplatform.h"

namespace kadon::test {

inline constexpr const char* kScreen1280x1024 = KADON_TEST_DATA "/kdr/screen-1280x1024.json";

inline QApplication& PinnedScreenApp(const char* program, const char* screen = kScreen1280x1024) {
  static int argc = 1;
  static std::string name = program;
  static char* argv[] = {name.data(), nullptr};
  static QApplication* app = [&] {
    setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + screen).c_str(), 1);
    auto* a = new QApplication(argc, argv);
    InitQtPlatform(program);
    return a;
  }();
  return *app;
}

}  // namespace kadon::test

#endif  // KADON_TESTS_SUPPORT_PINNEDAPP_H

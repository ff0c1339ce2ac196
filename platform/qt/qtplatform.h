// Start-up of a windowed program: installs the Qt UI service and the event
// pump. Call once, after the QApplication is made.
#ifndef KADON_PLATFORM_QT_QTPLATFORM_H
#define KADON_PLATFORM_QT_QTPLATFORM_H

#include <string>

namespace kadon {

// `programName` names the program in the unattended message log.
void InitQtPlatform(const std::string& programName);

}  // namespace kadon

#endif  // KADON_PLATFORM_QT_QTPLATFORM_H

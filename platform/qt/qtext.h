// Texts between the suite and Qt. Inside the programs a text is a UTF-8
// std::string (files are CP949 and converted where they are read and
// written); the windows hold QString. Both directions are UTF-8, the same
// conversion as QString::fromUtf8 and toUtf8.
#ifndef KADON_PLATFORM_QT_QTEXT_H
#define KADON_PLATFORM_QT_QTEXT_H

#include <QString>
#include <string>

namespace kadon {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace kadon

#endif  // KADON_PLATFORM_QT_QTEXT_H

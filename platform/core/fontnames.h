// The Korean font names that the suite's files and reports carry, and the
// Nanum faces that draw them.
#ifndef KADON_PLATFORM_CORE_FONTNAMES_H
#define KADON_PLATFORM_CORE_FONTNAMES_H

#include <string>

namespace kadon {

// 굴림체 -> NanumGothicCoding, 굴림 -> NanumGothic, 바탕 and 바탕체 ->
// NanumMyeongjo; any other name as given.
inline std::string SuiteFontFace(const std::string& suiteName) {
  if (suiteName == "굴림체") return "NanumGothicCoding";
  if (suiteName == "굴림") return "NanumGothic";
  if (suiteName == "바탕" || suiteName == "바탕체") return "NanumMyeongjo";
  return suiteName;
}

}  // namespace kadon

#endif  // KADON_PLATFORM_CORE_FONTNAMES_H

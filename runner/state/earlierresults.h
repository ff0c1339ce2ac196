// The result files an earlier run of a model left, kept aside while a new
// run starts, so that a run refused after its files were opened leaves the
// earlier results as they were.
#ifndef KADON_RUNNER_STATE_EARLIERRESULTS_H
#define KADON_RUNNER_STATE_EARLIERRESULTS_H

#include <string>
#include <vector>

namespace kadon {

class EarlierResults {
public:
  // Reads the listing, the trace, the extremes, graphic result and run
  // summary files and the total summary of `base` (the model's path
  // without its extension). Only a regular file that reads whole is kept;
  // anything else is left to the run as it stands.
  explicit EarlierResults(const std::string& base);
  ~EarlierResults();
  EarlierResults(const EarlierResults&) = delete;
  EarlierResults& operator=(const EarlierResults&) = delete;

  // Every file as it was: written back through a temporary file (in place
  // when its folder takes no new file), or, when there was none and
  // `removeNew` is set, removed. A file that cannot be put back is named in
  // a box.
  void PutBack(bool removeNew = true) const;
  void Forget() { files_.clear(); }

  // The results the program's run start keeps, while it keeps them; null
  // otherwise. A part of the run that refuses it puts these back.
  static EarlierResults* Current();
  // Makes these the program's (see Current) until they go.
  void MakeCurrent();

private:
  struct Kept {
    std::string Path;
    bool Existed;
    std::string Bytes;
  };
  std::vector<Kept> files_;
};

}  // namespace kadon

#endif  // KADON_RUNNER_STATE_EARLIERRESULTS_H

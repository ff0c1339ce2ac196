// The fields of the run's records, one list per record type, in the order
// of their declarations: the snapshot file's writer and reader both walk
// these lists, so that a field added to a record cannot be written and
// forgotten on reading (and the tests compare each list with the record's
// size). Values are packed little-endian, byte by byte.
#ifndef KADON_RUNNER_BACK_RECORDFIELDS_H
#define KADON_RUNNER_BACK_RECORDFIELDS_H

#include <cstdint>
#include <cstring>
#include <string>

#include "common/noderecords.h"
#include "runner/state/modelrecords.h"
#include "runner/state/pressurerecords.h"

namespace kadon {

class ByteWriter {
public:
  // The float's bit pattern is copied unchanged into a 32-bit integer and written as 4 bytes, so
  // NaN and infinity survive a round trip.
  void operator()(const float& v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    Put(u, 4);
  }
  // The value goes through uint16_t, so -1 is written as the two bytes FF FF.
  void operator()(const int16_t& v) { Put(static_cast<uint16_t>(v), 2); }
  void operator()(const int32_t& v) { Put(static_cast<uint32_t>(v), 4); }
  void Int32(int32_t v) { (*this)(v); }
  // The raw bytes are appended with no length in front of them, so the reader must know n.
  void Bytes(const char* p, std::size_t n) { bytes_.append(p, n); }
  std::string Take() { return std::move(bytes_); }

private:
  // Writes the lowest byte first. Example: 0x01020304 with n 4 gives the bytes 04 03 02 01.
  void Put(uint32_t u, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  }
  std::string bytes_;
};

// Reads what a ByteWriter wrote; once the bytes run out every further read
// gives 0 and Good() is false.
class ByteReader {
public:
  explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}
  void operator()(float& v) {
    const uint32_t u = Get(4);
    std::memcpy(&v, &u, 4);
  }
  // Reading the 2 bytes as uint16_t and then casting brings back the sign, so FF FF reads as -1.
  void operator()(int16_t& v) { v = static_cast<int16_t>(static_cast<uint16_t>(Get(2))); }
  void operator()(int32_t& v) { v = static_cast<int32_t>(Get(4)); }
  int32_t Int32() {
    int32_t v = 0;
    (*this)(v);
    return v;
  }
  // A read that would go past the end marks the reader bad and leaves p as it was.
  void Bytes(char* p, std::size_t n) {
    if (pos_ + n > bytes_.size()) {
      good_ = false;
      return;
    }
    std::memcpy(p, bytes_.data() + pos_, n);
    pos_ += n;
  }
  bool Good() const { return good_; }
  // True only when every byte has been read. Together with Good() this tells a complete file from
  // one that is short or has bytes left over.
  bool AtEnd() const { return pos_ == bytes_.size(); }

private:
  uint32_t Get(int n) {
    // Once a read has failed, later reads give 0 even where bytes remain, so an error cannot be
    // followed by values read out of step.
    if (!good_ || pos_ + static_cast<std::size_t>(n) > bytes_.size()) {
      good_ = false;
      return 0;
    }
    uint32_t u = 0;
    for (int i = 0; i < n; ++i) {
      u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    }
    pos_ += static_cast<std::size_t>(n);
    return u;
  }
  // Only a reference is kept, so the string passed to the constructor must outlive the reader.
  const std::string& bytes_;
  std::size_t pos_ = 0;
  bool good_ = true;
};

// Each list's order is the byte order in the snapshot, so reordering or inserting a field changes
// the file format for both writer and reader.
template <typename V> void VisitFields(V& v, ProfileLayer& r) {
  v(r.Top); v(r.Bottom); v(r.ActiveSoil); v(r.PassiveSoil);
}
template <typename V> void VisitFields(V& v, WallSection& r) {
  v(r.Depth); v(r.Area); v(r.Inertia); v(r.Modulus); v(r.Space); v(r.pRatio); v(r.aRatio);
  v(r.Myield);
}
template <typename V> void VisitFields(V& v, StrutSupport& r) {
  v(r.Depth); v(r.Node); v(r.Area); v(r.Length); v(r.Space); v(r.Spring); v(r.Pini); v(r.Dini);
  v(r.Loss); v(r.Pdisp); v(r.Ptotal); v(r.Force); v(r.RefDispExtra); v(r.ForceExtra); v(r.State);
}
template <typename V> void VisitFields(V& v, AnchorSupport& r) {
  v(r.Depth); v(r.Node); v(r.Area); v(r.Length); v(r.Angle); v(r.Space); v(r.Spring); v(r.Pini);
  v(r.Dini); v(r.Loss); v(r.Pdisp); v(r.Ptotal); v(r.Force); v(r.RefDispExtra); v(r.ForceExtra);
  v(r.State);
}
template <typename V> void VisitFields(V& v, SlabSupport& r) {
  v(r.Depth); v(r.Node); v(r.Thickness); v(r.Length); v(r.Force); v(r.RefDispExtra);
  v(r.ForceExtra); v(r.Installed);
}
template <typename V> void VisitFields(V& v, InnerWall& r) {
  v(r.Top); v(r.Bottom); v(r.Installed);
}
template <typename V> void VisitFields(V& v, LoadRecord& r) {
  v(r.SlopeAngle); v(r.PlaneDepth); v(r.X1); v(r.P1); v(r.X2); v(r.P2); v(r.LoadKind);
}
template <typename V> void VisitFields(V& v, PressureRecord& r) {
  v(r.Y1); v(r.P1); v(r.Y2); v(r.P2); v(r.Given);
}
template <typename V> void VisitFields(V& v, PressureModel& r) {
  v(r.PaFactor); v(r.PoFactor); v(r.WallFriction); v(r.InForce);
}
template <typename V> void VisitFields(V& v, PeckSettings& r) {
  v(r.PeckCoefficient); v(r.Peck1Coefficient); v(r.UpperFraction); v(r.LowerFraction);
  v(r.DepthBelow); v(r.Rth); v(r.PeckType);
}
template <typename V> void VisitFields(V& v, EarthPoint& r) { v(r.Depth); v(r.Pressure); }
template <typename V> void VisitFields(V& v, GroundWater& r) {
  v(r.WallSideLevel); v(r.ExcavationSideLevel); v(r.WaterUnitWeight);
}
template <typename V> void VisitFields(V& v, WaterTable& r) {
  v(r.Y1); v(r.W1); v(r.Y2); v(r.W2); v(r.Y3); v(r.W3); v(r.Given);
}
template <typename V> void VisitFields(V& v, WallNode& r) {
  v(r.Profile); v(r.TribLength); v(r.SpringArea); v(r.Depth); v(r.DepthInLayer); v(r.Disp);
  v(r.Rotation); v(r.ActiveWidth); v(r.WidthRatio); v(r.OutputFlag); v(r.PassiveSoil);
  v(r.ActiveSoil); v(r.SlabFlag); v(r.RefDisp); v(r.SlabSpring); v(r.RefDispExtra);
  v(r.SlabPreload);
}
template <typename V> void VisitFields(V& v, ActiveSideNode& r) {
  v(r.Surcharge); v(r.Overburden); v(r.Cohesion); v(r.Phi); v(r.SpringInit); v(r.Spring);
  v(r.Ka); v(r.K0); v(r.Kp); v(r.Pa); v(r.Po); v(r.Pp); v(r.PaLimit); v(r.Pacted); v(r.Water);
  v(r.Other); v(r.FinalPressure); v(r.SpringReaction); v(r.PlasticDisp); v(r.NetDisp);
}
template <typename V> void VisitFields(V& v, PassiveSideNode& r) {
  v(r.Surcharge); v(r.Overburden); v(r.Cohesion); v(r.Phi); v(r.SpringInit); v(r.Spring);
  v(r.Ka); v(r.K0); v(r.Kp); v(r.Pa); v(r.Po); v(r.Pp); v(r.Pacted); v(r.Water); v(r.Other);
  v(r.SpringReaction); v(r.PlasticDisp); v(r.NetDisp);
}
template <typename V> void VisitFields(V& v, ElementResult& r) {
  v(r.Area); v(r.Inertia); v(r.Modulus); v(r.ShearTop); v(r.ShearBottom); v(r.MomentTop);
  v(r.MomentBottom); v(r.Inertia0); v(r.YieldMoment);
}

// The size a record would have in memory with exactly the listed fields,
// each at its natural alignment: equal to sizeof(Record) unless a field is
// missing from the list.
class LayoutSizer {
public:
  // Rounds the offset up to a multiple of the field's size, taken as its alignment, before adding
  // the field. Example: float, int16_t, int32_t gives 0→4, 4→6, 6 rounded up to 8, then 12.
  template <typename T> void operator()(const T&) {
    offset_ = (offset_ + sizeof(T) - 1) / sizeof(T) * sizeof(T);
    offset_ += sizeof(T);
    if (sizeof(T) > align_) align_ = sizeof(T);
  }
  // Rounds the end up to the largest alignment seen. In the example above, 12 with alignment 4
  // stays 12. A record with no fields listed gives 0.
  std::size_t Size() const { return (offset_ + align_ - 1) / align_ * align_; }

private:
  std::size_t offset_ = 0;
  std::size_t align_ = 1;
};

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_RECORDFIELDS_H

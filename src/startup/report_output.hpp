#pragma once
// Standard output for the batch modes' reports, written straight to the descriptor so that
// the reason of a write that fails (a full disk, a reader gone) is known when the run ends.

#include <array>
#include <ostream>
#include <streambuf>

namespace brix::startup {

class ReportOutput : public std::streambuf {
 public:
  // Takes the place of `stream`'s buffer until destroyed.
  explicit ReportOutput(std::ostream& stream);
  ~ReportOutput() override;
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  // `status` once every byte has reached the descriptor; when one could not, says why on
  // `err` ("brixdbm: cannot write the report: No space left on device") and gives 1.
  int Finish(int status, std::ostream& err);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Drain();

  std::ostream& stream_;
  std::streambuf* previous_;
  std::array<char, 1 << 16> buffer_{};
  int error_ = 0;  // the first write's failure; what comes after it is dropped
};

}  // namespace brix::startup

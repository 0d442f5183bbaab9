/*
 * Gathers a stream's output in a 64 KiB buffer and writes it to standard output with write(2),
 * keeping the first error so that Finish can turn a lost report into a failing status.
 */
#include "startup/report_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/exit_status.hpp"

namespace brix::startup {

ReportOutput::ReportOutput(std::ostream& stream) : stream_(stream), previous_(stream.rdbuf()) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  stream_.rdbuf(this);
}

ReportOutput::~ReportOutput() {
  Drain();
  stream_.rdbuf(previous_);
}

bool ReportOutput::Drain() {
  const char* at = pbase();
  while (error_ == 0 && at < pptr()) {
    const ssize_t put = ::write(STDOUT_FILENO, at, static_cast<std::size_t>(pptr() - at));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that takes zero bytes sets no errno, so EIO stands in and ends the loop.
      error_ = put < 0 ? errno : EIO;
      break;
    }
    at += put;
  }
  // Emptied after a failure too, so that the buffer can take the characters that follow.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

ReportOutput::int_type ReportOutput::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

int ReportOutput::sync() { return Drain() ? 0 : -1; }

int ReportOutput::Finish(int status, std::ostream& err) {
  stream_.flush();
  if (Drain() && stream_) return status;
  err << "brixdbm: cannot write the report: " << std::strerror(error_ != 0 ? error_ : EIO) << '\n';
  return batch::kFileFailed;
}

}  // namespace brix::startup

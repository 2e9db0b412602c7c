#pragma once
// Writing an output through the descriptor it was opened with, as a stream: the file checked
// when it was opened is the file written, whatever happens to its name meanwhile.

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace kav {

class FdWriter final : public std::streambuf {
public:
    // Takes `fd` over and closes it at the end. A write that fails makes the stream bad.
    explicit FdWriter(int fd);
    ~FdWriter() override;
    FdWriter(const FdWriter&) = delete;
    FdWriter& operator=(const FdWriter&) = delete;

    // Why the first write that failed did (an errno value), 0 while none has.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool write_out();

    int fd_;
    std::vector<char> buffer_;
    int error_ = 0;
};

// Why writing `out` failed, as " (No space left on device)" for a message, where its buffer is
// an FdWriter that knows; else nothing.
std::string write_failure_reason(const std::ostream& out);

}  // namespace kav

// Standard output that reports a failed write instead of losing it.
#pragma once
#include <streambuf>
#include <string>

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no
// file opened later (the result file) takes its number and receives output
// meant for the terminal. Returns whether standard output was open.
bool Hold_standard_descriptors();

// Writes bytes to descriptor 1 and returns the system's reason when that
// fails, or when standard output was closed (was_open false) and there is
// something to write; empty on success.
std::string Write_standard_output(const std::string& bytes, bool was_open);

// Standard output as a stream buffer that hands its bytes to descriptor 1 in
// pieces of 64 KiB: a results table of millions of rows is never held whole.
// The first failure is kept, and nothing more is written after it.
class Standard_output_buffer : public std::streambuf {
public:
    explicit Standard_output_buffer(bool was_open) : was_open(was_open) {}

    // Writes what is left; the system's reason of the first failure, empty when every byte was written.
    std::string Finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;

private:
    void Hand_over();

    const bool was_open;
    std::string pending;
    std::string failure;
};

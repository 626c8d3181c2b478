// The batch result file: code page 932 (Shift-JIS) text with CR LF line ends, written through a buffer.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include <iconv.h>

// A text output stream in the manner of a text-mode file on the window's
// platform: every '\n' written becomes CR LF whatever the host's convention.
// Numbers are formatted as printf's defaults would in the C locale, whatever
// locale the process runs in. A write that fails is dropped and remembered;
// Close reports it.
class Result_file {
public:
    Result_file();
    ~Result_file();  // closes, dropping the outcome; call Close to learn it
    Result_file(const Result_file&) = delete;
    Result_file& operator=(const Result_file&) = delete;

    // Creates path or truncates it to empty. False when it cannot be opened;
    // Failure() then holds the system's reason.
    bool Open(const std::string& path);
    bool Is_open() const { return file != nullptr; }

    // UTF-8 text, written in code page 932. A character that has no code there
    // (none of the system's own texts) is written as '?'.
    Result_file& operator<<(std::string_view text);
    Result_file& operator<<(int value);     // decimal digits, '-' if negative
    Result_file& operator<<(double value);  // as %g with precision 6: 0.8, 3.33333, 1e-05, 1.23457e+06

    // Writes out what is buffered and closes. False when any write since Open
    // failed (also the last one, at close); Failure() then says why.
    bool Close();
    const std::string& Failure() const { return failure; }

private:
    void Append_bytes(const char* bytes, size_t size);  // '\n' becomes CR LF
    void Flush_buffer();
    void Fail(int error_number);

    std::FILE* file = nullptr;
    iconv_t converter;    // UTF-8 to CP932, opened once
    std::string buffer;   // code page 932 bytes not yet handed to the file
    std::string last_text;  // the last text converted, and its bytes in encoded
    std::string encoded;
    bool failed = false;
    std::string failure;  // reason of the first failure since Open
};

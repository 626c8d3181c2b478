#include "batch/result_file.h"

#include "base/float_text.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

// A batch writes a few hundred bytes a run; this keeps system calls rare.
constexpr size_t buffer_limit = 64 * 1024;

const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

bool Is_ascii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

// "SHIFT_JIS" is a name glibc and musl (the WebAssembly build's C library)
// both know; for every character the system writes it gives the code page 932
// bytes (result_file_test.cpp checks them all).
Result_file::Result_file() : converter(iconv_open("SHIFT_JIS", "UTF-8")) {}

Result_file::~Result_file()
{
    Close();
    if (converter != no_converter) iconv_close(converter);
}

bool Result_file::Open(const std::string& path)
{
    Close();
    failed = false;
    failure.clear();
    buffer.clear();
    if (converter == no_converter) {
        failed = true;
        failure = "CP932 への文字コード変換が使えません";
        return false;
    }
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Fail(errno);
        return false;
    }
    // Our own buffer is the only one, so a full disk shows at the write that meets it.
    std::setvbuf(file, nullptr, _IONBF, 0);
    buffer.reserve(buffer_limit + 256);
    return true;
}

Result_file& Result_file::operator<<(std::string_view text)
{
    if (!file || failed) return *this;
    // Code page 932 keeps the 7-bit range as it is, and cells are mostly digits.
    if (Is_ascii(text)) {
        Append_bytes(text.data(), text.size());
        return *this;
    }
    // Within a block the only non-ASCII text is the trial label, so the last
    // conversion is kept.
    if (text == last_text) {
        Append_bytes(encoded.data(), encoded.size());
        return *this;
    }
    last_text = text;
    encoded.clear();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char chunk[256];
    while (in_left > 0) {
        char* out = chunk;
        size_t out_left = sizeof chunk;
        const size_t done = iconv(converter, &in, &in_left, &out, &out_left);
        encoded.append(chunk, static_cast<size_t>(out - chunk));
        if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // No code for this character (or a broken sequence): mark it and skip
        // its UTF-8 bytes.
        encoded += '?';
        size_t skip = 1;
        while (skip < in_left && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
        in += skip;
        in_left -= skip;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    // Second bytes of double-byte codes start at 0x40, so a '\n' here is a line end.
    Append_bytes(encoded.data(), encoded.size());
    return *this;
}

Result_file& Result_file::operator<<(int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Append_bytes(digits, static_cast<size_t>(end - digits));
    return *this;
}

Result_file& Result_file::operator<<(double value)
{
    // printf's %.6g in the C locale: a window may run under a locale whose
    // decimal separator is a comma.
    const std::string text = Printf_g_text(value, 6);
    Append_bytes(text.data(), text.size());
    return *this;
}

bool Result_file::Close()
{
    if (!file) return !failed;
    Flush_buffer();
    if (std::fclose(file) != 0) Fail(errno);
    file = nullptr;
    return !failed;
}

void Result_file::Append_bytes(const char* bytes, size_t size)
{
    if (!file || failed) return;
    const char* end = bytes + size;
    while (bytes < end) {
        const char* line_end = static_cast<const char*>(std::memchr(bytes, '\n', static_cast<size_t>(end - bytes)));
        if (!line_end) {
            buffer.append(bytes, end);
            break;
        }
        buffer.append(bytes, line_end);
        buffer += "\r\n";
        bytes = line_end + 1;
    }
    if (buffer.size() >= buffer_limit) Flush_buffer();
}

void Result_file::Flush_buffer()
{
    if (file && !failed && !buffer.empty()) {
        const size_t written = std::fwrite(buffer.data(), 1, buffer.size(), file);
        if (written != buffer.size()) Fail(errno);
    }
    buffer.clear();
}

void Result_file::Fail(int error_number)
{
    if (failed) return;
    failed = true;
    failure = std::strerror(error_number);
    buffer.clear();
}

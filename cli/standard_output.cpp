#include "standard_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool Hold_standard_descriptors()
{
    bool stdout_open = true;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == 1) stdout_open = false;
        // The lowest free number is fd itself, since the ones below are open.
        open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
    return stdout_open;
}

std::string Write_standard_output(const std::string& bytes, bool was_open)
{
    if (bytes.empty()) return {};
    if (!was_open) return std::strerror(EBADF);
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return {};
}

namespace {

constexpr size_t piece = 64 * 1024;

}  // namespace

std::string Standard_output_buffer::Finish()
{
    Hand_over();
    return failure;
}

Standard_output_buffer::int_type Standard_output_buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending += traits_type::to_char_type(c);
    if (pending.size() >= piece) Hand_over();
    return c;
}

std::streamsize Standard_output_buffer::xsputn(const char* bytes, std::streamsize count)
{
    pending.append(bytes, static_cast<size_t>(count));
    if (pending.size() >= piece) Hand_over();
    return count;
}

void Standard_output_buffer::Hand_over()
{
    if (failure.empty()) failure = Write_standard_output(pending, was_open);
    pending.clear();
}

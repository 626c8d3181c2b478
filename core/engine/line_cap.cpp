#include "engine/line_cap.h"

#include <atomic>
#include <cstdlib>

namespace {

constexpr std::size_t mib = std::size_t{1} << 20;

std::atomic<std::size_t> cap_bytes{0};  // 0: not read yet
std::atomic<std::size_t> reserved{0};   // all the Memory_reservations together

}  // namespace

Line_cap_reading Read_line_cap(const char* text)
{
    const Line_cap_reading fallback{default_line_cap_mb * mib, false};
    if (!text || !*text) return {default_line_cap_mb * mib, true};
    std::size_t mb = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return fallback;
        mb = mb * 10 + static_cast<std::size_t>(*c - '0');
        if (mb > largest_line_cap_mb) return fallback;  // also keeps the sum from wrapping
    }
    if (mb == 0) return fallback;
    return {mb * mib, true};
}

std::string Line_cap_refusal()
{
    return std::string(line_cap_variable) + " takes a whole number of MiB from 1 to " +
           std::to_string(largest_line_cap_mb);
}

std::size_t Line_cap_bytes()
{
    std::size_t bytes = cap_bytes.load(std::memory_order_relaxed);
    if (bytes == 0) {
        bytes = Read_line_cap(std::getenv(line_cap_variable)).bytes;
        cap_bytes.store(bytes, std::memory_order_relaxed);
    }
    return bytes;
}

void Set_line_cap_bytes(std::size_t bytes) { cap_bytes.store(bytes, std::memory_order_relaxed); }

bool Memory_reservation::Add(std::size_t count)
{
    const std::size_t cap = Line_cap_bytes();
    std::size_t now = reserved.load(std::memory_order_relaxed);
    do {
        if (now > cap || count > cap - now) return false;
    } while (!reserved.compare_exchange_weak(now, now + count, std::memory_order_relaxed));
    bytes += count;
    return true;
}

void Memory_reservation::Release()
{
    if (bytes == 0) return;
    reserved.fetch_sub(bytes, std::memory_order_relaxed);
    bytes = 0;
}

std::size_t Memory_reserved() { return reserved.load(std::memory_order_relaxed); }

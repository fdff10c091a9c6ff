/*
 * Builds a zip in memory and reads entry names back, both through little-endian helpers that work
 * on a byte string. The writer fills the local headers and the central directory in one pass, then
 * joins them and appends the end record. The reader goes the other way: it finds the end record,
 * follows it to the central directory and never looks at the local headers.
 */
#include "content/Zip.h"

#include <cstdint>

namespace content {

namespace {

void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// The casts to unsigned char stop bytes from 0x80 up being sign-extended into the higher bits.
// Callers must ensure that at + 1 is inside the string.
std::uint32_t get16(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}
std::uint32_t get32(const std::string& s, std::size_t at) { return get16(s, at) | (get16(s, at + 2) << 16); }

// Years since 1980 sit from bit 9, the month from bit 5 and the day in the low bits, giving 0x21.
// Month and day count from 1, so plain zero would be no valid date.
constexpr std::uint32_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;

}  // namespace

std::string zipOfDirectories(const std::vector<std::string>& names) {
    std::string local, central;
    for (const std::string& name : names) {
        // Taken before the header is appended, so it points at the signature. With "a/" first, its
        // 30-byte header plus 2 name bytes put the second entry at 32.
        const std::uint32_t offset = static_cast<std::uint32_t>(local.size());
        put32(local, 0x04034b50);
        put16(local, 10); put16(local, 0); put16(local, 0);      // version, flags, stored
        put16(local, 0); put16(local, kDosDate1980);             // time, date
        put32(local, 0); put32(local, 0); put32(local, 0);       // crc, sizes
        put16(local, static_cast<std::uint32_t>(name.size())); put16(local, 0);
        local += name;

        put32(central, 0x02014b50);
        put16(central, 20); put16(central, 10); put16(central, 0); put16(central, 0);
        put16(central, 0); put16(central, kDosDate1980);
        put32(central, 0); put32(central, 0); put32(central, 0);
        put16(central, static_cast<std::uint32_t>(name.size())); put16(central, 0); put16(central, 0);
        put16(central, 0); put16(central, 0); put32(central, 0x10);  // disk, attributes, directory
        put32(central, offset);
        central += name;
    }
    std::string out = local + central;
    put32(out, 0x06054b50);
    put16(out, 0); put16(out, 0);
    put16(out, static_cast<std::uint32_t>(names.size())); put16(out, static_cast<std::uint32_t>(names.size()));
    put32(out, static_cast<std::uint32_t>(central.size())); put32(out, static_cast<std::uint32_t>(local.size()));
    put16(out, 0);
    return out;
}

// After a false return, names may still hold entries read before the failure.
bool zipEntryNames(const std::string& bytes, std::vector<std::string>& names) {
    names.clear();
    if (bytes.size() < 22) return false;
    std::size_t eocd = std::string::npos;
    // Scans backwards because a trailing comment of up to 0xFFFF bytes may follow the 22-byte end
    // record. The decrement in the condition makes size - 22 the first position tried and lets the
    // unsigned index stop after 0.
    for (std::size_t at = bytes.size() - 22 + 1; at-- > 0 && bytes.size() - at <= 22 + 0xFFFF;)
        if (get32(bytes, at) == 0x06054b50) { eocd = at; break; }
    if (eocd == std::string::npos) return false;
    const std::uint32_t count = get16(bytes, eocd + 10), size = get32(bytes, eocd + 12), start = get32(bytes, eocd + 16);
    // Added in 64 bits, since two large 32-bit values could wrap and pass.
    if (static_cast<std::uint64_t>(start) + size > eocd) return false;
    std::size_t at = start;
    for (std::uint32_t k = 0; k < count; ++k) {
        if (at + 46 > eocd || get32(bytes, at) != 0x02014b50) return false;
        const std::uint32_t nameLen = get16(bytes, at + 28), extra = get16(bytes, at + 30), comment = get16(bytes, at + 32);
        if (at + 46 + nameLen > eocd) return false;
        names.push_back(bytes.substr(at + 46, nameLen));
        // Extra field and comment are skipped unread; the check at the top of the next pass
        // catches a step beyond the end record.
        at += 46 + nameLen + extra + comment;
    }
    return true;
}

}  // namespace content

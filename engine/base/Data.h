/*
 * Wraps a byte vector that copies, compares and frees its contents by value, so each Data owns its
 * own bytes.
 */
#pragma once
// An owned byte buffer (file contents and the like).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Data {
public:
    Data() = default;
    Data(const unsigned char* bytes, std::size_t size) : _bytes(bytes, bytes + size) {}
    explicit Data(std::vector<unsigned char> bytes) : _bytes(std::move(bytes)) {}
    const unsigned char* getBytes() const { return _bytes.data(); }
    unsigned char* getBytes() { return _bytes.data(); }
    std::size_t getSize() const { return _bytes.size(); }
    // Judged by size alone: a zero-length buffer counts as null too.
    bool isNull() const { return _bytes.empty(); }
    // The source must not point into this same buffer, because assign may overwrite or reallocate
    // it while reading.
    void copy(const unsigned char* bytes, std::size_t size) { _bytes.assign(bytes, bytes + size); }
    void clear() { _bytes.clear(); }
    std::string toString() const { return std::string(_bytes.begin(), _bytes.end()); }
    std::vector<unsigned char>& bytes() { return _bytes; }
    const std::vector<unsigned char>& bytes() const { return _bytes; }
    bool operator==(const Data& o) const { return _bytes == o._bytes; }

private:
    std::vector<unsigned char> _bytes;
};

}  // namespace engine

/*
 * Keeps one reference per non-null element: taken when a pointer enters, given back when it
 * leaves, so an object listed twice is retained twice. Access from outside is read-only, which
 * leaves the methods here as the only way to change the elements and keeps the counts matched.
 * Null pointers are stored like others but never retained or released.
 */
#pragma once
// A vector of Ref-derived pointers that retains its elements.
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace engine {

template <class T>
class Vector {
public:
    Vector() = default;
    Vector(std::initializer_list<T> items) {
        for (T item : items) pushBack(item);
    }
    Vector(const Vector& o) : _data(o._data) { retainAll(); }
    // The references travel with the pointers, so no count changes; clearing the source stops it
    // from releasing them as well.
    Vector(Vector&& o) noexcept : _data(std::move(o._data)) { o._data.clear(); }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            // The copy retains the new elements before the old ones are released at the end of
            // this block, so an object in both vectors never drops to zero in between.
            Vector copy(o);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        // Without this test a self-move would release and lose its own elements.
        if (this != &o) {
            clear();
            _data = std::move(o._data);
            o._data.clear();
        }
        return *this;
    }
    ~Vector() { clear(); }

    void pushBack(T item) {
        if (item) item->retain();
        _data.push_back(item);
    }
    void insert(std::size_t index, T item) {
        // An index equal to size() appends; a larger one is undefined behaviour.
        if (item) item->retain();
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    void erase(std::size_t index) {
        T item = _data[index];
        // The pointer leaves the vector before its release, which may run a destructor that looks
        // at this vector again.
        _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
        if (item) item->release();
    }
    // Removes the first occurrence.
    void eraseObject(T item) {
        auto it = std::find(_data.begin(), _data.end(), item);
        if (it != _data.end()) erase(static_cast<std::size_t>(it - _data.begin()));
    }
    void clear() {
        std::vector<T> old;
        // Empties the vector first, so code run by the releases below sees it empty rather than
        // half released.
        old.swap(_data);
        for (T item : old)
            if (item) item->release();
    }
    void swap(Vector& o) noexcept { _data.swap(o._data); }
    bool contains(T item) const { return std::find(_data.begin(), _data.end(), item) != _data.end(); }
    long getIndex(T item) const {
        auto it = std::find(_data.begin(), _data.end(), item);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }

    T at(std::size_t i) const { return _data.at(i); }
    T operator[](std::size_t i) const { return _data[i]; }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(std::size_t n) { _data.reserve(n); }

    typename std::vector<T>::const_iterator begin() const { return _data.begin(); }
    typename std::vector<T>::const_iterator end() const { return _data.end(); }
    const std::vector<T>& raw() const { return _data; }
    // Reorders elements without changing ownership (used to keep children sorted).
    template <class Compare>
    void stableSort(Compare cmp) {
        std::stable_sort(_data.begin(), _data.end(), cmp);
    }

private:
    void retainAll() {
        for (T item : _data)
            if (item) item->retain();
    }
    std::vector<T> _data;
};

}  // namespace engine

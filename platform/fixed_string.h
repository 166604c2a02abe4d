// FixedString<N>: a CP437 byte string of at most N characters, stored inline. Assigning longer
// text cuts it at N, which is how every length-limited field of the program behaves. Fields
// hold up to 255 characters; file names up to the system's path limit.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <string>
#include <string_view>

namespace zk {

template <std::size_t N>
class FixedString {
  static_assert(N > 0 && N <= 65535, "fixed strings hold at most 65535 characters");
  using Length = std::conditional_t<(N <= 255), unsigned char, std::uint16_t>;

 public:
  static constexpr std::size_t capacity = N;

  FixedString() = default;
  FixedString(std::string_view s) { assign(s); }  // NOLINT: implicit by design
  FixedString(const char* s) { assign(s); }       // NOLINT
  template <std::size_t M>
  FixedString(const FixedString<M>& other) {  // NOLINT
    assign(other.view());
  }

  FixedString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  FixedString& operator=(const char* s) {
    assign(s);
    return *this;
  }
  FixedString& operator=(const std::string& s) {
    assign(s);
    return *this;
  }
  template <std::size_t M>
  FixedString& operator=(const FixedString<M>& other) {
    assign(other.view());
    return *this;
  }

  void assign(std::string_view s) {
    len_ = static_cast<Length>(std::min(s.size(), N));
    if (len_ > 0) std::memmove(data_.data(), s.data(), len_);
  }
  void clear() { len_ = 0; }
  // Appends as much of s as fits.
  void append(std::string_view s) {
    const std::size_t n = std::min(s.size(), N - len_);
    std::memcpy(data_.data() + len_, s.data(), n);
    len_ = static_cast<Length>(len_ + n);
  }

  std::string_view view() const { return {data_.data(), len_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  char operator[](std::size_t i) const { return data_[i]; }
  char& operator[](std::size_t i) { return data_[i]; }
  const char* data() const { return data_.data(); }

  friend bool operator==(const FixedString& a, const FixedString& b) { return a.view() == b.view(); }
  friend bool operator==(const FixedString& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, N> data_{};
  Length len_ = 0;
};

}  // namespace zk

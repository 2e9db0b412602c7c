#pragma once
// What the keyboard gives the program: the text of a key, and the bits of the BIOS keyboard
// status byte (0040:0017).

#include <cstdint>
#include <string>

namespace kav {

// What read_key gives: empty, one code page 437 character, or "\0" followed by a scan code.
using KeyText = std::string;

// The BIOS keyboard status byte's bits.
namespace key_flag {
inline constexpr std::uint8_t right_shift = 0x01;
inline constexpr std::uint8_t left_shift = 0x02;
inline constexpr std::uint8_t ctrl = 0x04;
inline constexpr std::uint8_t alt = 0x08;
inline constexpr std::uint8_t scroll_lock = 0x10;
inline constexpr std::uint8_t num_lock = 0x20;
inline constexpr std::uint8_t caps_lock = 0x40;
inline constexpr std::uint8_t insert = 0x80;
}  // namespace key_flag

}  // namespace kav

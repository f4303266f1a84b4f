// What the Japanese systems' CP932 converts beyond the platform's "CP932" converter.
//
// Both agree on the two-byte range, including the duplicates of the NEC and IBM
// extension rows (text to bytes prefers the JIS row 2 codes, then NEC row 13, then
// the IBM rows 0xFA40-0xFC4B over the NEC-selected copies at 0xED40-0xEEFC, with
// "￢" and "∵" at 0x81CA and 0x81E6). They differ in two ways:
//  - five single bytes that the Japanese systems map both ways and the platform not
//    at all: 0x80 <-> U+0080, 0xA0 <-> U+F8F0, 0xFD..0xFF <-> U+F8F1..U+F8F3;
//  - characters the Japanese systems write with a close byte form one way only
//    ("é" as "e", "«" as "≪", "µ" as "μ", "ゔ" as "ヴ"): without them such text becomes "?".
// The platform converter's own one-way forms of "〜" "‖" "−" "—" "‾" are kept: a Linux
// input method types U+301C where the Japanese systems' one types U+FF5E, and both
// mean the same byte pair 0x8160.
#pragma once

#include <cstddef>
#include <string_view>

// The code page names that mean the Japanese systems' CP932 ("CP932", "MS932",
// "WINDOWS-31J" in any case).
bool IsJapaneseCp932(std::string_view strName);

// The bytes of a character the platform converter cannot write: their count (1 or
// 2, written to out), or 0 when the Japanese systems have none either.
size_t Cp932ExtraBytes(char32_t cp, char out[2]);

// The character of a single byte the platform converter cannot read; 0 when none.
char32_t Cp932ExtraChar(unsigned char b);

#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hopsa {

// The game's shared vocabulary, used by the level, the sound output, the
// shell and the scenes alike (so that none of them reaches into another for
// it). The numeric values are fixed: they are stored in saved progress,
// compared, and used as table keys. Classes expose them under their own names
// (Hero::Name, Level::Difficulty, Level::Phase, UserInput::Type).
enum class HeroName : int32_t { Tumbo = 0, Kirra = 1, Oskel = 2, Vesna = 3, Lidka = 4 };
enum class LevelDifficulty : int32_t { Easy = 0, Medium = 1, Hard = 2, Nightmare = 3, Freestyle = 4 };
// The rhythm machine's state within a level.
enum class LevelPhase : int32_t { Silence = 0, Click = 1, Groove = 2 };
// A player input, and the kind of a scheduled note (None = a rest).
enum class UserInputType : int32_t { None = 0, High = 1, Low = 2 };

// Name tables, in value order.
template <class E>
struct EnumNames;
template <>
struct EnumNames<HeroName> {
  static constexpr std::array<std::string_view, 5> names{"Tumbo", "Kirra", "Oskel", "Vesna", "Lidka"};
};
template <>
struct EnumNames<LevelDifficulty> {
  static constexpr std::array<std::string_view, 5> names{"Easy", "Medium", "Hard", "Nightmare", "Freestyle"};
};
template <>
struct EnumNames<LevelPhase> {
  static constexpr std::array<std::string_view, 3> names{"Silence", "Click", "Groove"};
};
template <>
struct EnumNames<UserInputType> {
  static constexpr std::array<std::string_view, 3> names{"None", "High", "Low"};
};

// The member name of a value; a value outside the enumeration reads as its number.
template <class E>
std::string EnumName(E value) {
  auto i = static_cast<int64_t>(value);
  const auto& names = EnumNames<E>::names;
  if (i >= 0 && i < static_cast<int64_t>(names.size())) return std::string(names[static_cast<size_t>(i)]);
  return std::to_string(i);
}

// The value with exactly this member name.
template <class E>
std::optional<E> ParseEnum(std::string_view text) {
  const auto& names = EnumNames<E>::names;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) return static_cast<E>(i);
  return std::nullopt;
}

// Whether an integer is one of the enumeration's values.
template <class E>
bool EnumDefined(int64_t value) {
  return value >= 0 && value < static_cast<int64_t>(EnumNames<E>::names.size());
}

// "Easy, Medium, ..." for messages that list the allowed names.
template <class E>
std::string EnumNameList() {
  const auto& names = EnumNames<E>::names;
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

}  // namespace hopsa

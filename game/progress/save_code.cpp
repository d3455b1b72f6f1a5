/*
 * Turns a map of saved keys and values into a short text code and back, and writes such a map into
 * the store. Encoding swaps each key for its place in the table, packs places and values into
 * bytes, appends a checksum and spells the bits five at a time as characters. Decoding undoes
 * these steps in reverse and checks each one, so values come out only when the whole code holds.
 * Both directions depend on the same ascending order of places. Replacing a save wraps the plain
 * writes in one batch.
 */
#include "game/progress/save_code.h"

#include <array>
#include <optional>
#include <vector>

#include "game/progress/progress.h"
#include "game/progress/saved_keys.h"

namespace game {

namespace {

// A character's position is its five-bit value, so changing the order would change the meaning of
// every code already handed out.
constexpr std::string_view kDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr size_t kChecksumBytes = 4;

// The common reflected CRC-32, one table lookup per byte, with the table built on the first call.
// The count lets the decoder sum the body without the four checksum bytes behind it.
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t count) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Seven bits go in each byte, lowest first, and a set top bit says that more follow: 300 becomes
// 0xAC 0x02.
void PutVarint(std::vector<uint8_t>& out, uint32_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

// A signed value as an unsigned one with small magnitudes kept small (0, -1, 1, -2 ...).
uint32_t ZigZag(int32_t value) {
  // The right shift gives all ones for a negative value and 0 otherwise, so -2 becomes 0xFFFFFFFC
  // ^ 0xFFFFFFFF = 3.
  return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}
int32_t UnZigZag(uint32_t value) {
  // The second half is 0 for an even value and all ones for an odd one, so 3 gives 1 with every
  // bit flipped, which is -2.
  return static_cast<int32_t>((value >> 1) ^ (~(value & 1) + 1));
}

// The value of one character of a code, or nothing for one that is not part of a code.
std::optional<uint8_t> DigitValue(char c) {
  // Capitals come first so that the swaps below also catch a small o, i or l.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  const size_t at = kDigits.find(c);
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<uint8_t>(at);
}

// Reads the bytes of a code after its checksum matched; every read is bounded by the bytes.
class Reader {
 public:
  // Keeps a reference, so the bytes must outlive the reader. The end is passed separately to keep
  // reads out of the checksum.
  Reader(const std::vector<uint8_t>& bytes, size_t end) : bytes_(bytes), end_(end) {}
  bool Byte(uint8_t* out) {
    if (at_ >= end_) return false;
    *out = bytes_[at_++];
    return true;
  }
  bool Varint(uint32_t* out) {
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t b;
      if (!Byte(&b)) return false;
      // The fifth byte has room for bits 28 to 31 only. The mask also covers its continuation bit,
      // so a sixth byte is never asked for.
      if (shift == 28 && (b & 0xF0) != 0) return false;  // past 32 bits
      value |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) {
        *out = value;
        return true;
      }
    }
    return false;
  }
  bool AtEnd() const { return at_ == end_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t end_;
  size_t at_ = 0;
};

// Each refusal returns empty values along with its reason, so a caller cannot pick up half a save.
SaveCodeRead Refused(std::string why) {
  return SaveCodeRead{{}, std::move(why)};
}

const std::string kDamaged = "the code is damaged: ";

}  // namespace

std::string EncodeSaveCode(const SaveValues& values) {
  // Each key by its place in the game's table of saved keys, in the table's order.
  std::map<SavedKeyPlace, int32_t> kept;
  // The map sorts by kind and then by number, whatever order the key names had. The decoder
  // refuses any other order.
  for (const auto& [key, value] : values)
    if (value != 0)
      if (const std::optional<SavedKeyPlace> place = PlaceOfSavedKey(key)) kept[*place] = value;
  std::vector<uint8_t> bytes{kSaveCodeVersion};
  PutVarint(bytes, static_cast<uint32_t>(kept.size()));
  // A numbered kind's keys come in a row: each number after the first as the step from the one
  // before (a day after day is 1).
  std::optional<SavedKeyPlace> previous;
  for (const auto& [place, value] : kept) {
    PutVarint(bytes, place.form);
    // Days 100, 101 and 105 of one kind are written as 100, 1 and 4. The sorted map keeps each
    // step above 0, and small steps fit in one byte.
    if (IsNumberedForm(place.form))
      PutVarint(bytes, previous && previous->form == place.form ? place.number - previous->number
                                                                : place.number);
    PutVarint(bytes, ZigZag(value));
    previous = place;
  }
  return SaveCodeOfBytes(bytes);
}

std::string SaveCodeOfBytes(std::vector<uint8_t> bytes) {
  const uint32_t crc = Crc32(bytes, bytes.size());
  // The checksum goes highest byte first, the order in which the decoder shifts it back together.
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(crc >> shift));
  std::string code(kSaveCodePrefix);
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    buffer = (buffer << 8) | b;
    bits += 8;
    // At most four bits wait from the byte before, so twelve are pending at most. Bits already
    // written stay higher up in the buffer, and the mask by 31 hides them.
    while (bits >= 5) {
      bits -= 5;
      code.push_back(kDigits[(buffer >> bits) & 31]);
    }
  }
  // Fills the last character with zero bits on the right. Six bytes are 48 bits: nine characters
  // take 45, and the last three get two zeros.
  if (bits > 0) code.push_back(kDigits[(buffer << (5 - bits)) & 31]);
  return code;
}

SaveCodeRead DecodeSaveCode(std::string_view code) {
  if (code.size() > kMaxSaveCodeChars)
    return Refused("the text is too long to be a save code (" + std::to_string(code.size()) +
                   " characters; a code has at most " + std::to_string(kMaxSaveCodeChars) + ")");
  // Spaces, line breaks and dashes are only how the code was written down.
  std::string chars;
  for (char c : code)
    if (c != ' ' && c != '-' && c != '\t' && c != '\n' && c != '\r') chars.push_back(c);
  if (chars.empty()) return Refused("there is no code to read");
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  // The length is tested first, because the two lookups after it need both characters to exist.
  if (chars.size() < kSaveCodePrefix.size() || upper(chars[0]) != kSaveCodePrefix[0] ||
      upper(chars[1]) != kSaveCodePrefix[1])
    return Refused("this is not a Lexitrail save code (a save code starts with " +
                   std::string(kSaveCodePrefix) + ")");

  std::vector<uint8_t> bytes;
  uint32_t buffer = 0;
  int bits = 0;
  for (size_t i = kSaveCodePrefix.size(); i < chars.size(); ++i) {
    const std::optional<uint8_t> digit = DigitValue(chars[i]);
    if (!digit) {
      const unsigned char c = static_cast<unsigned char>(chars[i]);
      const std::string shown =
          (c >= 0x21 && c < 0x7F) ? "'" + std::string(1, chars[i]) + "'" : "a character";
      // The place counts from 1 and includes the prefix but not the dropped spaces and dashes, so
      // the first character after the prefix is place 3.
      return Refused(kDamaged + shown + " at place " + std::to_string(i + 1) +
                     " is not part of a save code");
    }
    // At most seven bits are pending before five more arrive, so thirteen kept bits are enough.
    buffer = ((buffer << 5) | *digit) & 0x1FFF;
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  // What is left over is padding: fewer than five bits, all of them 0.
  if (bits >= 5 || (buffer & ((1u << bits) - 1)) != 0 || bytes.size() < 1 + 1 + kChecksumBytes)
    return Refused(kDamaged + "it is cut short or has extra characters");
  // The size test above guarantees at least six bytes, so this cannot wrap and the version byte
  // exists.
  const size_t body = bytes.size() - kChecksumBytes;
  uint32_t stored = 0;
  for (size_t i = body; i < bytes.size(); ++i) stored = (stored << 8) | bytes[i];
  if (Crc32(bytes, body) != stored)
    return Refused(kDamaged +
                   "its checksum does not match (a character is missing, extra or mistyped)");
  // Tested only after the checksum, so that a mistyped character is not reported as a newer
  // version.
  if (bytes[0] > kSaveCodeVersion)
    return Refused("the code comes from a newer version of the game (save code version " +
                   std::to_string(bytes[0]) + "; this game reads version " +
                   std::to_string(kSaveCodeVersion) + ")");
  if (bytes[0] == 0) return Refused(kDamaged + "its version is 0");

  Reader in(bytes, body);
  uint8_t version = 0;
  in.Byte(&version);  // checked above
  uint32_t count = 0;
  // A value takes at least two bytes, so a count above the body's size cannot be true.
  if (!in.Varint(&count) || count > body) return Refused(kDamaged + "its count of values is wrong");
  SaveValues values;
  std::optional<SavedKeyPlace> previous;
  for (uint32_t n = 0; n < count; ++n) {
    const std::string which = "value " + std::to_string(n + 1);
    SavedKeyPlace place;
    if (!in.Varint(&place.form)) return Refused(kDamaged + which + " is cut short");
    // A numbered kind (a day's result) has its number after its place, after the first of its
    // kind as the step from the one before; an exact name has none.
    if (IsNumberedForm(place.form)) {
      if (!in.Varint(&place.number)) return Refused(kDamaged + which + " is cut short");
      if (previous && previous->form == place.form) {
        // A step of 0 would repeat a key, and a sum past 32 bits would wrap round to a smaller
        // number.
        if (place.number == 0 || place.number > UINT32_MAX - previous->number)
          return Refused(kDamaged + "its values are out of order or repeated (" + which + ")");
        place.number += previous->number;
      }
    }
    const std::optional<std::string> key = SavedKeyAt(place);
    if (!key)
      return Refused("the code holds a value this game does not save (" + which +
                     "; is it from a newer version of the game?)");
    // Catches a return to an earlier kind or a repeated exact name, which the step test does not
    // see. Strictly rising places mean that no key is set twice.
    if (previous && place <= *previous)
      return Refused(kDamaged + "its values are out of order or repeated (" + *key + ")");
    uint32_t raw = 0;
    if (!in.Varint(&raw)) return Refused(kDamaged + which + " is cut short or too wide");
    const int32_t value = UnZigZag(raw);
    const std::optional<ValueRange> range = SavedKeyRange(*key);
    if (!range || !range->Holds(value))
      return Refused("the code holds " + *key + " = " + std::to_string(value) + ", outside " +
                     std::to_string(range ? range->low : 0) + " to " +
                     std::to_string(range ? range->high : 0));
    values[*key] = value;
    previous = place;
  }
  if (!in.AtEnd()) return Refused(kDamaged + "it has bytes past its last value");
  return SaveCodeRead{std::move(values), {}};
}

std::string SaveSummary(const SaveValues& values) {
  const auto value_of = [&values](const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
  };
  std::string summary;
  for (size_t type = 0; type < Progress::maxLevels.size(); ++type) {
    const int32_t t = static_cast<int32_t>(type);
    summary += Progress::gTypeNames[type] + " ";
    if (value_of(Progress::DoneAllKeyOf(t)) != 0) {
      summary += "ALL DONE";
    } else {
      // Levels are stored from 0 and shown from 1, so a stored 2 reads as LEVEL 3. A missing key
      // counts as 0 and shows LEVEL 1.
      summary += "LEVEL " + std::to_string(value_of(Progress::CurrLevelKeyOf(t)) + 1) + " / " +
                 std::to_string(Progress::maxLevels[type]);
    }
    summary += ", ";
  }
  return summary + std::to_string(value_of(Progress::KEY_TOTAL_COIN)) + " COINS";
}

void WriteSave(engine::PrefsStore& store, const SaveValues& values) {
  std::vector<std::string> cleared;
  // Names are gathered first and set to 0 afterwards, so the store is not changed while its
  // entries are being walked. Keys outside the saved table are left alone.
  for (const auto& [key, value] : store.All())
    if (value != 0 && IsSavedKey(key) && values.count(key) == 0) cleared.push_back(key);
  for (const std::string& key : cleared) store.SetInt(key, 0);
  for (const auto& [key, value] : values) store.SetInt(key, value);
}

bool ReplaceSave(engine::PrefsStore& store, const SaveValues& values) {
  engine::PrefsBatch batch(store);
  WriteSave(store, values);
  return batch.End();
}

}  // namespace game

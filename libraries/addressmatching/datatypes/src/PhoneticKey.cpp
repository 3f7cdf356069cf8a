/*
 * Walks a word with a cursor and reports its sound codes one by one to a sink. BuildPhoneticKey
 * resets the sink and points the buffer at the word; StartRules handles spellings that matter only
 * at the beginning, then LetterRules codes what is under the cursor, and both answer how far
 * Advance moves. The walk ends at the end of the word or as soon as the sink has its key.
 * CPhoneticKey is itself such a sink. The rules know upper-case ASCII letters; other characters go
 * to AddOtherChar.
 */
#include "datatypes/PhoneticKey.h"

#include <cstring>

#include "platform/ascii.h"

namespace ascii = platform::ascii;

namespace AddressMatching::DataTypes {

// keyChar_ is cleared before the walk because AddOtherChar keeps the first character it accepts,
// and one left from an earlier word would block the new one. A null or empty word resets the sink
// and adds no code.
void CPhoneticKey::SetFromWord(const char* word) {
  keyChar_ = 0;
  ModifiedMetaphone::CPhoneticBuffer buffer;
  ModifiedMetaphone::BuildPhoneticKey(buffer, word, *this);
}

void CPhoneticKey::AddOtherChar(char ch) {
  if (keyChar_ != 0) return;
  const auto c = static_cast<unsigned char>(ch);
  // Printable ASCII that is neither a blank nor punctuation: letters and digits.
  const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (letterOrDigit) keyChar_ = ch;
}

}  // namespace AddressMatching::DataTypes

namespace ModifiedMetaphone {

using AddressMatching::DataTypes::IPhoneticSink;

namespace {

bool IsVowel(int c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y'; }
// strchr also finds the terminating zero of the set, so without the test for 0 a position past the
// end would match every set.
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
// Position i holds a character of the word (not past its end).
bool Present(const CPhoneticBuffer& b, int i) { return i >= 0 && i <= b.last; }

// Codes of the first characters; returns how far the loop moves before it
// looks at the word (0: the loop codes the first character itself).
int StartRules(const CPhoneticBuffer& b, IPhoneticSink& sink) {
  const int c0 = b.At(0);
  const int c1 = b.At(1);
  const int c2 = b.At(2);
  const int c3 = b.At(3);
  switch (c0) {
    case 'A':
      if (c1 == 'C' && c2 == 'C') {
        sink.AddVowel();
        sink.AddK();
        sink.AddS();
        return 3;
      }
      // In a run of vowels the last one gets the code: in EAST the E is passed over and the loop
      // codes the A.
      if (!IsVowel(c1)) sink.AddVowel();
      return 1;
    case 'E':
    case 'I':
    case 'O':
    case 'U':
      if (!IsVowel(c1)) sink.AddVowel();
      return 1;
    case 'H':
      // H is kept before a vowel and in words of one or two letters: HALL and HR get it, HRAD does
      // not.
      if (IsVowel(c1) || b.last == 0 || c1 == ' ' || !Present(b, 2) || c2 == ' ') sink.AddH();
      return 1;
    case 'P':
      // A silent P needs a third letter: PSALM starts at its S, while PS returns 0 and LetterRules
      // codes the P.
      if ((c1 == 'S' || c1 == 'N') && Present(b, 2) && c2 != ' ') return 1;
      return 0;
    case 'G':
    case 'K':
      if (c1 == 'N' && Present(b, 2) && c2 != ' ') return 1;
      return 0;
    case 'T':
      // THOMAS starts with T and goes on at the O; left to LetterRules, its TH would get the TH
      // code.
      if (c1 == 'H' && ((c2 == 'A' && c3 == 'M') || (c2 == 'O' && c3 == 'M'))) {
        sink.AddT();
        return 2;
      }
      return 0;
    case 'V':
      sink.AddV();
      return 1;
    case 'W':
      if (c1 == 'H') {
        sink.AddW();
        return 2;
      }
      // LetterRules codes W only before a vowel, so a two-letter word such as WB gets its W here.
      if (!Present(b, 1) || c1 == ' ' || !Present(b, 2) || c2 == ' ') {
        sink.AddW();
        return 1;
      }
      return 0;
    case 'X':
      sink.AddS();
      return 1;
    case 'Y':
      if (IsVowel(c1)) {
        sink.AddY();
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

// LANE ends in a silent E, but BE is too short for that and LEE has a vowel before its last E, so
// both keep their vowel code.
int VowelRule(const CPhoneticBuffer& b, IPhoneticSink& sink) {
  if (IsVowel(b.next)) return 1;
  // Silent final E after a consonant.
  if (b.cur == 'E' && b.pos == b.last && ascii::IsUpper(static_cast<char>(b.prev)) && !IsVowel(b.prev) && b.last >= 2) return 1;
  sink.AddVowel();
  return 1;
}

int GRule(const CPhoneticBuffer& b, IPhoneticSink& sink) {
  const int p = b.pos;
  const int after = b.last - p;  // characters after the G
  if (b.next == 'H') {
    if (IsVowel(b.prev)) {
      // BOUGH is silent through the B three places before the G. TROUGH has no B, H or D in reach,
      // and its U with the R three places back gives F.
      if (OneOf(b.At(p - 2), "BHD") || OneOf(b.At(p - 3), "BHD") || OneOf(b.At(p - 4), "BHD")) return 2;
      if (b.At(p - 1) == 'U' && OneOf(b.At(p - 3), "CGLRT")) {
        sink.AddF();
        return 2;
      }
      return 2;
    }
    // The H left for the next step adds nothing, since LetterRules codes H only between vowels:
    // the GH of GHENT gives one K.
    sink.AddK();
    return 1;
  }
  if (b.next == 'N') {
    const int l = b.last;
    // The test of p keeps the K of the bare word GN, which StartRules leaves to the loop.
    if (after == 1 && p != 0) return 1;                                                     // final GN
    if (after == 2 && b.At(l) == 'S') return 1;                                             // final GNS
    if (after == 3 && b.At(l - 1) == 'E' && b.At(l) == 'D') return 1;                       // final GNED
    if (after == 4 && b.At(l - 2) == 'I' && b.At(l - 1) == 'N' && b.At(l) == 'G') return 1;  // final GNING
  }
  sink.AddK();
  return 1;
}

int SRule(const CPhoneticBuffer& b, IPhoneticSink& sink) {
  const int p = b.pos;
  // JAMES loses its last S. ROSS keeps it, because the S before it was passed over as a doubled
  // letter, and US is too short.
  if (p == b.last && b.last >= 2 && b.prev != 'S') return 1;  // silent final S
  if (b.next == 'C' && b.At(p + 2) == 'H') {
    const int x = b.At(p + 3);
    const int y = b.At(p + 4);
    if ((x == 'O' && y == 'O') || (x == 'U' && y == 'Y') || (x == 'E' && y == 'D') || (x == 'E' && y == 'M')) {
      sink.AddS();
      sink.AddK();
      return 3;
    }
    sink.AddSH();
    return 3;
  }
  if (b.next == 'H') {
    sink.AddSH();
    return 2;
  }
  if (b.next == 'I' && p != 0 && (b.At(p + 2) == 'O' || b.At(p + 2) == 'A')) {
    sink.AddSH();
    return 1;
  }
  if (b.next == 'L' && (b.prev == 'I' || b.prev == 'Y')) return 1;  // silent S
  sink.AddS();
  return 1;
}

// Codes the character under the cursor; returns how far to move.
int LetterRules(const CPhoneticBuffer& b, IPhoneticSink& sink) {
  const int p = b.pos;
  const int cur = b.cur;
  const int next = b.next;
  // A doubled letter is coded once, at its second occurrence.
  if (ascii::IsUpper(static_cast<char>(cur)) && next == cur) return 1;
  switch (cur) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'Y':
      return VowelRule(b, sink);
    case 'U':
      if (b.At(p + 1) == 'C' && b.At(p + 2) == 'C' && b.At(p + 3) == 'E') {
        sink.AddVowel();
        sink.AddK();
        sink.AddS();
        return 3;
      }
      return VowelRule(b, sink);
    case 'B':
      if (!(p == b.last && b.prev == 'M')) sink.AddB();
      return 1;
    case 'C':
      if (OneOf(next, "EIY") && b.prev == 'S') return 1;
      // Has to come before the next test, which would give the C of GARCIA an S.
      if (next == 'I' && b.At(p + 2) == 'A') {
        sink.AddSH();
        return 1;
      }
      if (OneOf(next, "EIY")) {
        sink.AddS();
        return 1;
      }
      if (OneOf(next, "GKQ")) {
        sink.AddK();
        return 2;
      }
      if (next == 'H') {
        sink.AddCH();
        return 2;
      }
      if (next == 'Z') {
        sink.AddS();
        return 2;
      }
      sink.AddK();
      return 1;
    case 'D':
      // BRIDGE gets J here, while EDGAR falls to the next test and gets T and K; both skip the G.
      if (next == 'G' && OneOf(b.At(p + 2), "EIY")) {
        sink.AddJ();
        return 2;
      }
      if (next == 'G') {
        sink.AddT();
        sink.AddK();
        return 2;
      }
      sink.AddT();
      // DT counts as one sound, so the T of SCHMIDT is skipped.
      return next == 'T' ? 2 : 1;
    case 'F':
      sink.AddF();
      return 1;
    case 'G':
      return GRule(b, sink);
    case 'H':
      if (IsVowel(b.prev) && IsVowel(next)) sink.AddH();
      return 1;
    case 'J':
      sink.AddJ();
      return 1;
    case 'K':
    case 'Q':
      sink.AddK();
      return 1;
    case 'L':
      sink.AddL();
      return 1;
    case 'M':
      sink.AddM();
      return 1;
    case 'N':
      sink.AddN();
      return 1;
    case 'R':
      sink.AddR();
      return 1;
    case 'P':
      if (next == 'B') return 1;
      if (next == 'H') {
        sink.AddF();
        return 2;
      }
      sink.AddP();
      return 1;
    case 'S':
      return SRule(b, sink);
    case 'T':
      if (next == 'C' && b.At(p + 2) == 'H') {
        sink.AddCH();
        return 3;
      }
      if (next == 'H') {
        sink.AddTH();
        return 2;
      }
      if (next == 'I' && (b.At(p + 2) == 'A' || b.At(p + 2) == 'O')) {
        sink.AddSH();
        return 1;
      }
      sink.AddT();
      return 1;
    case 'V':
      if (p == 0) {
        sink.AddV();
      } else {
        sink.AddF();
      }
      return 1;
    case 'W':
      // The whole ending is coded at once, so WICZ and WITZ give the same codes.
      if (next == 'I' && OneOf(b.At(p + 2), "TC") && b.At(p + 3) == 'Z') {
        sink.AddW();
        sink.AddVowel();
        sink.AddT();
        sink.AddS();
        return 4;
      }
      // LOWE gets no W, because its E is the last letter and follows OW; STOWELL gets one.
      if (IsVowel(next) && !(b.prev == 'O' && next == 'E' && p + 1 == b.last)) sink.AddW();
      return 1;
    case 'X':
      if (p == b.last && b.prev == 'U' && (b.At(p - 2) == 'A' || b.At(p - 2) == 'O')) return 1;  // silent AUX, OUX
      sink.AddK();
      sink.AddS();
      return next == 'C' ? 2 : 1;
    case 'Z':
      if (b.prev != 'S') sink.AddS();
      return 1;
    default:
      sink.AddOtherChar(static_cast<char>(cur));
      return 1;
  }
}

}  // namespace

void CPhoneticBuffer::Init(const char* word) {
  word_ = word;
  // The buffer keeps the pointer and not a copy, so the word must outlive the walk. With last at
  // -1 for a null word, At never reads through the pointer.
  last = word != nullptr ? static_cast<int>(std::strlen(word)) - 1 : -1;
  pos = 0;
  prev = BeforeStart;
  cur = At(0);
  next = At(1);
}

// Lets the rules look any distance back or ahead without bounds tests of their own.
int CPhoneticBuffer::At(int i) const {
  if (i < 0) return BeforeStart;
  if (i > last) return 0;
  return static_cast<unsigned char>(word_[i]);
}

void CPhoneticBuffer::Advance(int n) {
  // StartRules answers 0 to have the loop code the first character; the cursor then stays as Init
  // set it.
  if (n < 1) return;
  pos += n;
  prev = At(pos - 1);
  cur = At(pos);
  next = At(pos + 1);
}

void BuildPhoneticKey(CPhoneticBuffer& buffer, const char* word, IPhoneticSink& sink) {
  sink.Reset();
  if (sink.HasKey() || word == nullptr || word[0] == '\0') return;
  buffer.Init(word);
  int skip = StartRules(buffer, sink);
  // Every path of LetterRules returns at least 1, which is what brings the cursor to the end; a
  // rule returning 0 would code the same character again and again.
  for (;;) {
    buffer.Advance(skip);
    if (buffer.cur == 0 || sink.HasKey()) return;
    skip = LetterRules(buffer, sink);
  }
}

}  // namespace ModifiedMetaphone

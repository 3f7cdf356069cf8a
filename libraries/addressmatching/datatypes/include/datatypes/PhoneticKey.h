#pragma once
// Sound codes of street and city words: a Modified Metaphone builder that
// reports each code of a word to a sink, and CPhoneticKey, the sink that
// keeps only the first code.
//
// Differences from the published Metaphone: Y counts as a vowel; a vowel is
// coded "A" wherever no vowel follows it; TH has the code "t" and CH the code
// "c", both distinct from "X" (SH); G is never softened; and further rules
// cover ACC, UCCE, SCHOO, SCHUY, SCHED, SCHEM, WITZ, WICZ, THAM, THOM and a
// silent final AUX or OUX.

#include <string>

namespace AddressMatching::DataTypes {

// Receives the codes of a word in order, one operation per code letter.
class IPhoneticSink {
 public:
  // True when the sink wants no more codes.
  virtual bool HasKey() const = 0;
  virtual void Reset() = 0;
  virtual void AddVowel() = 0;  // A
  virtual void AddB() = 0;
  virtual void AddF() = 0;
  virtual void AddH() = 0;
  virtual void AddJ() = 0;
  virtual void AddK() = 0;
  virtual void AddL() = 0;
  virtual void AddM() = 0;
  virtual void AddN() = 0;
  virtual void AddP() = 0;
  virtual void AddR() = 0;
  virtual void AddS() = 0;
  virtual void AddSH() = 0;  // X
  virtual void AddCH() = 0;  // c
  virtual void AddT() = 0;
  virtual void AddTH() = 0;  // t
  virtual void AddV() = 0;
  virtual void AddW() = 0;
  virtual void AddY() = 0;
  // A character that is not a letter A to Z.
  virtual void AddOtherChar(char ch) = 0;

 protected:
  ~IPhoneticSink() = default;
};

// The first phonetic code of a word; 0 when the word gave none.
class CPhoneticKey final : public IPhoneticSink {
 public:
  CPhoneticKey() = default;
  explicit CPhoneticKey(const char* word) { SetFromWord(word); }
  explicit CPhoneticKey(const std::string& word) { SetFromWord(word.c_str()); }
  CPhoneticKey(const CPhoneticKey&) = default;
  CPhoneticKey& operator=(const CPhoneticKey&) = default;
  ~CPhoneticKey() = default;

  // Runs the builder over the word with this key as sink.
  void SetFromWord(const char* word);
  void SetFromWord(const std::string& word) { SetFromWord(word.c_str()); }

  char GetKeyChar() const { return keyChar_; }
  // Sets the key character directly (as stored in a phonetic index).
  void SetKeyChar(char ch) { keyChar_ = ch; }

  bool operator==(const CPhoneticKey& other) const { return keyChar_ == other.keyChar_; }
  bool operator!=(const CPhoneticKey& other) const { return keyChar_ != other.keyChar_; }

  bool HasKey() const override { return keyChar_ != 0; }
  void Reset() override { keyChar_ = 0; }
  void AddVowel() override { Take('A'); }
  void AddB() override { Take('B'); }
  void AddF() override { Take('F'); }
  void AddH() override { Take('H'); }
  void AddJ() override { Take('J'); }
  void AddK() override { Take('K'); }
  void AddL() override { Take('L'); }
  void AddM() override { Take('M'); }
  void AddN() override { Take('N'); }
  void AddP() override { Take('P'); }
  void AddR() override { Take('R'); }
  void AddS() override { Take('S'); }
  void AddSH() override { Take('X'); }
  void AddCH() override { Take('c'); }
  void AddT() override { Take('T'); }
  void AddTH() override { Take('t'); }
  void AddV() override { Take('V'); }
  void AddW() override { Take('W'); }
  void AddY() override { Take('Y'); }
  // Letters outside A to Z and digits; no blank, no punctuation.
  void AddOtherChar(char ch) override;

 private:
  void Take(char code) {
    if (keyChar_ == 0) keyChar_ = code;
  }

  char keyChar_ = 0;
};

}  // namespace AddressMatching::DataTypes

namespace ModifiedMetaphone {

// The builder's cursor over a word: the characters before, at and after the
// current position. Before the word reads as the byte 128, past its end as 0.
class CPhoneticBuffer {
 public:
  static constexpr int BeforeStart = 128;

  void Init(const char* word);
  // Moves n characters on (n of 0 leaves everything as it is).
  void Advance(int n);
  // The character at position i, as an unsigned byte.
  int At(int i) const;

  int pos = 0;
  int last = -1;  // length - 1
  int prev = BeforeStart;
  int cur = 0;
  int next = 0;

 private:
  const char* word_ = nullptr;
};

// Reports the codes of an upper-case word to the sink, stopping as soon as
// the sink has what it wants. Other characters go to AddOtherChar. A null or
// empty word reports nothing.
void BuildPhoneticKey(CPhoneticBuffer& buffer, const char* word, AddressMatching::DataTypes::IPhoneticSink& sink);

}  // namespace ModifiedMetaphone

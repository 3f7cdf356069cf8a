#pragma once
// The field kinds of a Mail.dat table: one object per column, holding the
// value of the record being read or written, and turning it into the
// column's fixed-width text and back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "ferrolin/ferrolin.h"

namespace ferrolin {

// The host's value record of one field: 16 bytes, the text's address at 0
// and the number at 8.
static_assert(sizeof(FieldValue) == 16);
static_assert(offsetof(FieldValue, text) == 0);
static_assert(offsetof(FieldValue, number) == 8);

class MDField {
 public:
  MDField(std::string name, std::int32_t width);
  virtual ~MDField();
  MDField(const MDField&) = delete;
  MDField& operator=(const MDField&) = delete;

  const std::string& name() const { return name_; }
  std::int32_t width() const { return width_; }

  // Reads the field's width of bytes at the file offset and takes them as
  // the value (readBytes). The path names the file in error messages.
  void read(int fd, std::int64_t offset, const std::string& path);
  // Takes the field's bytes as found in a file: the text up to the first NUL.
  void readBytes(std::string_view bytes) { readText(bytes.substr(0, bytes.find('\0'))); }
  // Takes the field's text as found in a file (up to its first NUL).
  virtual void readText(std::string_view text) = 0;
  // Appends the value's fixed-width text. A value that does not fit the
  // width raises an error and appends nothing.
  void format(std::string& record) const;
  // Writes the value's fixed-width text, exactly width bytes, at out. A
  // value that does not fit the width raises an error; out then holds
  // nothing of use.
  virtual void formatInto(char* out) const = 0;
  // Formats the value and writes it over the field's bytes at the offset.
  void write(int fd, std::int64_t offset, const std::string& path) const;
  virtual std::string getString() const = 0;
  virtual void setValue(const FieldValue& value) = 0;
  // setValue, then formatInto: what the record writer does with each field.
  virtual void writeValue(const FieldValue& value, char* out) = 0;
  virtual double getNumber() const { return 0.0; }
  virtual const char* typeName() const = 0;

  // Same length and the same characters once A to Z are lower-cased.
  bool nameEquals(std::string_view text) const;

 protected:
  [[noreturn]] void throwTooWide(std::string_view text) const;

 private:
  std::string name_;
  std::int32_t width_;
};

class MDAlphaField : public MDField {
 public:
  MDAlphaField(std::string name, std::int32_t width) : MDField(std::move(name), width) {}
  void readText(std::string_view text) override { value_.assign(text); }
  void formatInto(char* out) const override;
  std::string getString() const override { return value_; }
  void setValue(const FieldValue& value) override;
  void writeValue(const FieldValue& value, char* out) override;
  const char* typeName() const override { return "A"; }
  void setText(std::string_view text) { value_.assign(text); }
  const std::string& value() const { return value_; }

 private:
  std::string value_;
};

class MDAlphaNumericField : public MDAlphaField {
 public:
  using MDAlphaField::MDAlphaField;
  const char* typeName() const override { return "AN"; }

 protected:
  bool zeroFill_ = false;
};

class MDZeroFillAlphaNumericField : public MDAlphaNumericField {
 public:
  using MDAlphaNumericField::MDAlphaNumericField;
  void formatInto(char* out) const override;
  void setValue(const FieldValue& value) override;
  void writeValue(const FieldValue& value, char* out) override;
  const char* typeName() const override { return "AN - ZeroFill"; }
};

class MDNumericField : public MDField {
 public:
  MDNumericField(std::string name, std::int32_t width, std::int32_t precision);
  void readText(std::string_view text) override;
  void formatInto(char* out) const override;
  std::string getString() const override;
  void setValue(const FieldValue& value) override { value_ = value.number; }
  void writeValue(const FieldValue& value, char* out) override;
  double getNumber() const override { return value_; }
  const char* typeName() const override { return "N"; }
  std::int32_t precision() const { return precision_; }
  // 10 to the power precision + 1: the value times this, truncated, holds
  // the digit that rounds.
  double scale() const { return scale_; }
  // The value stored directly (header record counts, in-place updates).
  void setNumber(double value) { value_ = value; }

 protected:
  double value_ = 0.0;
  std::int32_t precision_;

 private:
  double scale_;
};

class MDDateField : public MDNumericField {
 public:
  MDDateField(std::string name, std::int32_t width) : MDNumericField(std::move(name), width, 0) {}
  void readText(std::string_view text) override;
  void formatInto(char* out) const override;
  void setValue(const FieldValue& value) override;
  void writeValue(const FieldValue& value, char* out) override;
  const char* typeName() const override { return "AN - DATE"; }
  const std::string& rawText() const { return raw_; }

 protected:
  // The text of a point in time (seconds since 1970 UTC) in this kind's form,
  // before it is fitted to the width.
  virtual std::string dateText(std::int64_t seconds) const;
  // Writes dateText, exactly width bytes, at out when it fits the width;
  // false when it does not.
  virtual bool putDateText(char* out, std::int64_t seconds) const;
  // The point in time that the text of this kind spells, if it spells one.
  virtual bool parseDate(std::string_view text, std::int64_t* seconds) const;
  // The field text of a value, or false when it does not fit the width.
  bool fieldText(std::int64_t value, std::string* text) const;

 private:
  std::string raw_;
};

class MDDateTimeField : public MDDateField {
 public:
  using MDDateField::MDDateField;
  const char* typeName() const override { return "AN - DATETIME"; }

 protected:
  std::string dateText(std::int64_t seconds) const override;
  bool putDateText(char* out, std::int64_t seconds) const override;
  bool parseDate(std::string_view text, std::int64_t* seconds) const override;
};

// Widest text each kind handles; a definition asking for more is refused.
inline constexpr std::int32_t kMaxTextWidth = 1535;
inline constexpr std::int32_t kMaxNumericWidth = 67;
inline constexpr std::int32_t kMaxDateWidth = 15;
inline constexpr std::int32_t kMaxDateTimeWidth = 31;

// Makes a field of the kind the type text names ("A", "AN", "N", "ZAN",
// "DATE", "DATETIME"; any other text gives an alphanumeric field). Null when
// the field cannot be made, a width outside 1 to the kind's limit included.
std::unique_ptr<MDField> createField(std::string_view name, std::string_view type, std::int32_t width,
                                     std::int32_t precision);

// The widest field createField accepts for a type text.
std::int32_t MaxFieldWidth(std::string_view type);

}  // namespace ferrolin

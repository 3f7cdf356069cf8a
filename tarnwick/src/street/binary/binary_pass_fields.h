#pragma once
// The pass of the binary street-file matching under way: the pass number,
// the unit designators the street-candidate comparison decided for it, the
// raw head, tail and work areas, the four decoded street records, the
// status the walk and the ZIP+4 assignment leave, and the run's ZIP Code,
// street index and ZIP entries. Written by the binary walk, the candidate
// comparison and the street candidate stage.

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <utility>

#include "database/access/packed_code.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_choice.h"

struct BinaryPassFields {
  static constexpr int kHeadArea = 114;
  static constexpr int kTailArea = 341;
  static constexpr int kClearedTail = 324;
  static constexpr int kWorkArea = 4486;
  static constexpr int kCandidates = 4;
  static constexpr int kStartCandidate = 2;

  // Starts the pass; answers it.
  std::int32_t Start(std::int32_t passNumber);
  // Starts the current pass again; answers it.
  std::int32_t Restart();

  std::int32_t headWord = 0;
  std::int32_t pass = 0;
  std::array<std::uint8_t, kHeadArea> headArea{};
  std::int32_t designatorCode = 0;
  std::int32_t designatorPosition = 0;
  std::int32_t secondDesignatorCode = 0;
  std::int32_t secondDesignatorPosition = 0;
  std::array<std::uint8_t, kTailArea> tailArea{};
  std::uint8_t designatorCodeByte = 0;
  std::int32_t resetWord = 0;
  std::array<std::uint8_t, kWorkArea> workArea{};
  std::int32_t passMark = 0;
  std::array<std::uint8_t, 6> spareBytes{};
  std::array<StreetRecordCandidate, kCandidates> candidates;
  std::list<std::array<std::uint8_t, 16>> pointerList;
  std::int32_t spareWord = 0;
  PackedCode code1;
  std::int32_t clearedWord = 0;
  // The accepted ZIP+4 record is on the LACS conversion list.
  std::uint8_t lacsByte = 0;
  // Where the street name starts in the input, and whether the line was
  // split there (0 not looked at, 1 a start noted, 2 split).
  std::int32_t streetStart = 0;
  std::int32_t splitState = 0;
  // Set when a street-name test found a suffix among a word's first
  // entries.
  std::uint8_t suffixSeen = 0;
  // The binary street match's result code.
  std::int32_t resultCode = 0;
  // Set when a one-position word after the street name is no reason to
  // look at the neighbouring line for its designator.
  std::uint8_t keepDesignatorLine = 0;
  // The status the binary match and the ZIP+4 assignment leave (0 none;
  // -4 an invalid record type, -7 street data out of reach).
  std::int32_t status = 0;

  // The binary street match and the ZIP+4 assignment: the ZIP Code and
  // street-name index of the run, the walk-active and
  // assignment-taken flags, and the ZIP entries of the run (a text whose
  // first 5 characters are a ZIP Code, and a flag byte).
  struct ZipEntry {
    std::string text;
    std::uint8_t flag = 0;
  };
  std::int32_t zip = 0;
  std::int32_t streetIndex = 0;
  std::uint8_t walkActive = 0;
  std::uint8_t assignmentTaken = 0;
  std::list<ZipEntry> zipList;
  // A ZIP Code text stored for the street steps (its first seven
  // characters become a key of the ZIP list); empty for none.
  std::string storedZipText;
  // Sets the status, clears the chosen candidate's add-on and assignment
  // result, its delivery point to -1, and the walk-active flag; answers
  // the status.
  std::int32_t SetStatus(std::int32_t code);
  // Answers the present status; clears the chosen candidate's assignment
  // fields as SetStatus does.
  std::int32_t KeepStatus() { return SetStatus(status); }
  // The four candidates by their roles.
  StreetRecordCandidate& BestEffortCandidate() { return candidates[0]; }
  StreetRecordCandidate& SecondaryCandidate() { return candidates[1]; }
  StreetRecordCandidate& ChosenCandidate() { return candidates[2]; }
  const StreetRecordCandidate& ChosenCandidate() const { return candidates[2]; }
  StreetRecordCandidate& ReferenceCandidate() { return candidates[3]; }
  // The street choice of the chosen candidate.
  void SetChosenStreetChoice(StreetChoice choice) { ChosenCandidate().detail.reading = std::move(choice); }

 private:
  void StartCandidate();
};

#pragma once
// The objects the street-candidate matcher works on, set when it is built
// and not owned: the work buffers, the parsed input and its lexicon
// entries, the street-match and binary-match workspaces, the format and
// line-designator analyzers, and the engine.

class AFBUF;
class BFBUF;
class BinaryMatchWorkspace;
class FormatAnalyzer;
class InputTextTable;
class LineDesignatorAnalyzer;
class ZIP5;
struct LexiconEntryList;
struct StreetMatchWorkspace;

struct StreetCandidateMatcherLinks {
  StreetCandidateMatcherLinks(ZIP5* engine, BFBUF* bfbuf, InputTextTable* table, LexiconEntryList* lexicon,
                              StreetMatchWorkspace* workspace, AFBUF* afbuf, BinaryMatchWorkspace* binaryWorkspace,
                              FormatAnalyzer* formatAnalyzer, LineDesignatorAnalyzer* lineAnalyzer)
      : bfbuf(bfbuf),
        table(table),
        lexicon(lexicon),
        workspace(workspace),
        afbuf(afbuf),
        formatAnalyzer(formatAnalyzer),
        lineAnalyzer(lineAnalyzer),
        binaryWorkspace(binaryWorkspace),
        engine(engine) {}

  BFBUF* bfbuf;
  InputTextTable* table;
  LexiconEntryList* lexicon;
  StreetMatchWorkspace* workspace;
  AFBUF* afbuf;
  FormatAnalyzer* formatAnalyzer;
  LineDesignatorAnalyzer* lineAnalyzer;
  BinaryMatchWorkspace* binaryWorkspace;
  ZIP5* engine;
};

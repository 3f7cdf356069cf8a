// The NCOALink library is made of the static parts linked whole into it; its
// exported functions and classes are defined there and marked for export.

#pragma once
// Identifiers of the engine properties the bridge sets and reads.

namespace quorbit {

// Properties of a settings object.
inline constexpr int kDataPathListProperty = 7294;
inline constexpr int kProductNameProperty = 7300;
inline constexpr int kLogLevelProperty = 7301;
inline constexpr int kJsonConfigurationProperty = 7322;

// Date properties of a batch task.
inline constexpr int kZip4DateProperty = 233;
inline constexpr int kDpvDateProperty = 236;
inline constexpr int kLacsLinkDateProperty = 7303;
inline constexpr int kSuiteLinkDateProperty = 7305;
inline constexpr int kEwsDateProperty = 7317;

}  // namespace quorbit

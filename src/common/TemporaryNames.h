#pragma once

// The name prefix of a file written under a temporary name beside its target and renamed over
// it once whole (a copy, a sealed diary). Start-up and every backup job delete what carries it,
// since only a process killed half-way leaves such a file behind.
inline constexpr char UnfinishedFilePrefix[] = ".velquist-copy-";

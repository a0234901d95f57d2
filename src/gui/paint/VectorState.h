#pragma once
// Some of the graphics library's fills (a filled rectangle, a line, an
// anti-aliased polyline, a picture filled with one colour) return with the
// upper halves of the processor's vector registers still in use. Until
// something clears them, every scalar floating-point instruction of code
// built for the plain x86-64 instruction set waits on them: a waveform's
// mapping then runs several times slower. A painting loop of our own that
// follows such fills clears them first.

/// Marks the upper halves of the vector registers unused where the
/// processor has them (AVX); nothing elsewhere. Costs a cycle.
void ClearUpperVectorState() noexcept;

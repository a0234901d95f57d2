/*
 * Clears the upper vector state only on x86-64 GCC/Clang builds running on an AVX processor,
 * checked once. Elsewhere it does nothing.
 */
#include "gui/paint/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace {

// The target attribute lets this AVX instruction build without AVX enabled for the whole file.
__attribute__((target("avx"))) void ZeroUpper() noexcept
{
    _mm256_zeroupper();
}

// Asked during static initialisation, hence the explicit init.
const bool kHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

}  // namespace

void ClearUpperVectorState() noexcept
{
    if (kHasAvx) ZeroUpper();
}
#else
void ClearUpperVectorState() noexcept {}
#endif

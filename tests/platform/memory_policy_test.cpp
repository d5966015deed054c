#include "platform/memory_policy.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

// A block the size of a large file comes from the heap, and the heap keeps it once it is freed.
TEST(MemoryPolicy, FreedMemoryStaysWithTheProgram) {
    if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator replaces the C library's";
    KeepFreedMemory();
    constexpr size_t kSize = 8 * 1024 * 1024;
    const size_t mappedBefore = mallinfo2().hblkhd;
    void* block = std::malloc(kSize);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kSize);
    EXPECT_LT(mallinfo2().hblkhd, mappedBefore + kSize) << "mapped on its own";
    const size_t heap = mallinfo2().arena;
    std::free(block);
    EXPECT_EQ(mallinfo2().arena, heap) << "handed back to the system";
}

}  // namespace

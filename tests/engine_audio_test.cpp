// The headless audio: every play counted, only the recent ones kept, so a long session stays
// the same size.
#include <gtest/gtest.h>

#include <string>

#include "engine/services.h"

namespace {

TEST(EngineRecordingAudio, CountsEveryPlayAndKeepsOnlyTheRecentOnes) {
  engine::RecordingAudio audio;
  EXPECT_EQ(audio.total(), 0);
  EXPECT_TRUE(audio.recent().empty());
  constexpr int kClicks = 100000;
  for (int i = 0; i < kClicks; ++i) audio.PlayOneShot("click", 1.0f);
  audio.PlayOneShot("cell_touch", 0.5f);
  EXPECT_EQ(audio.total(), kClicks + 1);
  EXPECT_EQ(audio.Count("click"), kClicks);
  EXPECT_EQ(audio.Count("cell_touch"), 1);
  EXPECT_EQ(audio.Count("txt_touch"), 0);
  ASSERT_EQ(audio.recent().size(), engine::RecordingAudio::kRecentPlays);
  EXPECT_EQ(audio.recent().back().clip, "cell_touch");
  EXPECT_FLOAT_EQ(audio.recent().back().volume, 0.5f);
  EXPECT_EQ(audio.recent().front().clip, "click");
}

}  // namespace

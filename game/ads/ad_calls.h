// What the puzzle and the screens ask of the ad controllers: interstitials, the banner and
// rewarded videos, and the dispatch of a video's outcome.
#pragma once

#include <string>

namespace game {

class AdCalls {
 public:
  // Loads the interstitial slots that hold no ad.
  static void CreateAds();
  // Shows the first loaded interstitial, or asks for new ones.
  static void ShowAds();
  static void ShowBanner();
  static void HideBanner();
  // Plays a rewarded video on a network that has one ready.
  static void CallReward();
  // Loads rewarded videos on the networks that have none.
  static void CheckRewards();
  // A video paid out: the puzzle credits it, or the coins are paid without one.
  static void RewardSuccess();
  static void RewardFail();
  // The player closed a video before its end: it pays nothing, and the screen says why.
  static void RewardClosedEarly();
};

// What the screen says when a video is closed before its end: "WATCH TO THE END TO EARN 200
// COINS".
std::string WatchToTheEndNotice();

}  // namespace game

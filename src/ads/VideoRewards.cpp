/*
 * Pairs each request with a payout: the request subscribes the payout by name to the shared reward
 * event and asks for a video, and the payout unsubscribes itself before paying.
 */
#include "ads/VideoRewards.h"

#include "ads/AdsManager.h"
#include "ads/RewardGrants.h"

namespace sg {

void VideoRewards::describe(ClassBuilder<VideoRewards>& b) {
    b.method("RewardCash", &VideoRewards::RewardCash)
        .method("cashadd", &VideoRewards::cashadd)
        .method("RewardEnergy", &VideoRewards::RewardEnergy)
        .method("Energyadd", &VideoRewards::Energyadd);
}

void VideoRewards::RewardCash() {
    // Removing an earlier entry first keeps repeated requests from stacking payouts.
    AdsManager::_rewardedAdReward -= AdsManager::RewardedAdReward(*this, "cashadd");
    AdsManager::_rewardedAdReward += AdsManager::RewardedAdReward(*this, "cashadd");
    AdsManager::ShowRewardedAd();
}

void VideoRewards::cashadd() {
    AdsManager::_rewardedAdReward -= AdsManager::RewardedAdReward(*this, "cashadd");
    rewards::addCash(10.0f);
}

void VideoRewards::RewardEnergy() {
    AdsManager::_rewardedAdReward -= AdsManager::RewardedAdReward(*this, "Energyadd");
    AdsManager::_rewardedAdReward += AdsManager::RewardedAdReward(*this, "Energyadd");
    AdsManager::ShowRewardedAd();
}

void VideoRewards::Energyadd() {
    // Left subscribed, this would pay 3 energy again on the next reward, even one asked for as
    // cash.
    AdsManager::_rewardedAdReward -= AdsManager::RewardedAdReward(*this, "Energyadd");
    rewards::addEnergy(3);
}

}  // namespace sg

package com.corvantel.AdsAdMob;

import com.corvantel.desktop.Desktop;
import java.util.ArrayList;
import java.util.List;

/**
 * Ads on desktop. Each full-screen ad goes through its states over time and reports them through OnAdChangeEvent
 * from the callback thread (1 loaded, 2 failed, 3 opened, 4 closed, 5 reward earned), keeping every change as
 * "type|name" in an in-memory list apart from the call journal (read by states()):
 * - a request: "loading", then after "-Dlexavine.ads.loadDelayMs" (300 ms) "loaded", or "failed" with
 *   "-Dlexavine.ads.fill=false";
 * - playing a loaded ad: "shown" at once, then after "-Dlexavine.ads.showMs" (3000 ms) "rewarded" (rewarded
 *   videos only) and "closed"; with "-Dlexavine.ads.showFail=true" the ad is used up and reports "failed"
 *   instead of showing. Playing an ad that is not loaded does nothing.
 * The switches are read at each request or play, so tests may flip them between calls.
 */
public class AdsAdMobHandler {
    private static final String REWARD = "RewardVideo";
    private static final String INTERSTITIAL = "Interstit";
    private static final String BANNER = "Banner";

    private static final int STATES_LIMIT = 1024;
    private static final List<String> states = new ArrayList<>();

    private volatile boolean rewardLoaded;
    private volatile boolean interstitialLoaded;
    private volatile boolean bannerLoaded;

    public AdsAdMobHandler() {
        Desktop.enter("AdsAdMobHandler.<init>");
    }

    private native void OnAdChangeEvent(String adType, String state);

    public boolean Init() {
        Desktop.enter("AdsAdMobHandler.Init");
        return true;
    }

    private static void note(String adType, String name) {
        synchronized (states) {
            if (states.size() >= STATES_LIMIT) states.subList(0, STATES_LIMIT / 2).clear();
            states.add(adType + "|" + name);
        }
    }

    /** The state changes so far, one "type|name" a line. */
    public static String states() {
        synchronized (states) {
            return String.join("\n", states);
        }
    }

    public static void clearStates() {
        synchronized (states) {
            states.clear();
        }
    }

    private void report(String adType, String name, String state) {
        note(adType, name);
        OnAdChangeEvent(adType, state);
    }

    // A class of its own, not a lambda: ads are asked for at start, where a first lambda's bootstrap is costly.
    private void load(String adType) {
        boolean fill = Boolean.parseBoolean(System.getProperty("lexavine.ads.fill", "true"));
        note(adType, "loading");
        Desktop.later(Desktop.longProperty("lexavine.ads.loadDelayMs", 300), new Runnable() {
            @Override
            public void run() {
                if (fill) markLoaded(adType);
                report(adType, fill ? "loaded" : "failed", fill ? "1" : "2");
            }
        });
    }

    private void markLoaded(String adType) {
        if (adType.equals(REWARD)) rewardLoaded = true;
        else if (adType.equals(INTERSTITIAL)) interstitialLoaded = true;
        else if (adType.equals(BANNER)) bannerLoaded = true;
    }

    private void play(String adType, boolean rewarded) {
        if (Boolean.getBoolean("lexavine.ads.showFail")) {
            Desktop.later(0, () -> report(adType, "failed", "2"));
            return;
        }
        long showMs = Desktop.longProperty("lexavine.ads.showMs", 3000);
        Desktop.later(0, () -> {
            report(adType, "shown", "3");
            Desktop.later(showMs, () -> {
                if (rewarded) report(adType, "rewarded", "5");
                report(adType, "closed", "4");
            });
        });
    }

    public void RequestRewardAds() {
        Desktop.enter("AdsAdMobHandler.RequestRewardAds");
        load(REWARD);
    }

    public void RequestInterstitialAds() {
        Desktop.enter("AdsAdMobHandler.RequestInterstitialAds");
        load(INTERSTITIAL);
    }

    public void RequestBannerAds() {
        Desktop.enter("AdsAdMobHandler.RequestBannerAds");
        load(BANNER);
    }

    public void PlayRewardAd() {
        Desktop.enter("AdsAdMobHandler.PlayRewardAd");
        if (!rewardLoaded) return;
        rewardLoaded = false;
        play(REWARD, true);
    }

    public void PlayInterstitial() {
        Desktop.enter("AdsAdMobHandler.PlayInterstitial");
        if (!interstitialLoaded) return;
        interstitialLoaded = false;
        play(INTERSTITIAL, false);
    }

    public void showBanner() {
        Desktop.enter("AdsAdMobHandler.showBanner");
    }

    public void hideBanner() {
        Desktop.enter("AdsAdMobHandler.hideBanner");
    }

    public boolean isAvailableBanner() {
        Desktop.enter("AdsAdMobHandler.isAvailableBanner");
        return bannerLoaded;
    }

    /** "-Dlexavine.ads.privacyOptions=true" offers the privacy options form. */
    public boolean isPrivacyOptionsAvailable() {
        Desktop.enter("AdsAdMobHandler.isPrivacyOptionsAvailable");
        return Boolean.getBoolean("lexavine.ads.privacyOptions");
    }

    public void showPrivacyOptionsForm() {
        Desktop.enter("AdsAdMobHandler.showPrivacyOptionsForm");
    }
}

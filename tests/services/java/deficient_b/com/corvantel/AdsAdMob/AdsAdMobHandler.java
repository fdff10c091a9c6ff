package com.corvantel.AdsAdMob;

import com.corvantel.desktop.Desktop;

/** Declares no native method, so registering the native fails; everything else is there. */
public class AdsAdMobHandler extends AdsAdMobMethods {
    public boolean Init() {
        Desktop.enter("AdsAdMobHandler.Init");
        return true;
    }
}

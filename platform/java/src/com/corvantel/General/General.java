package com.corvantel.General;

import com.corvantel.desktop.Desktop;

/** Device facts on desktop: a device id kept in the writable directory, the OS name and version. */
public class General {
    public General() {
        Desktop.enter("General.<init>");
        Desktop.track(this);
    }

    public String GetUUID() {
        Desktop.enter("General.GetUUID");
        return Desktop.keptValue("device-id", Desktop.RANDOM_ID);
    }

    /** "-Dlexavine.osVersion=TEXT" overrides the host's name and version. */
    public String GetOSVersion() {
        Desktop.enter("General.GetOSVersion");
        String host = System.getProperty("os.name", "") + " " + System.getProperty("os.version", "");
        return System.getProperty("lexavine.osVersion", host.trim());
    }

    /** "-Dlexavine.tablet=true" makes the device a tablet. */
    public boolean IsDeviceTablet() {
        Desktop.enter("General.IsDeviceTablet");
        return Boolean.getBoolean("lexavine.tablet");
    }

    public void RemoveSplashScreen() {
        Desktop.enter("General.RemoveSplashScreen");
    }
}

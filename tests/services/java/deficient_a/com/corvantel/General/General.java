package com.corvantel.General;

import com.corvantel.desktop.Desktop;

/** Lacks the third method of the table (IsDeviceTablet). */
public class General {
    public General() {
        Desktop.enter("General.<init>");
        Desktop.track(this);
    }

    public String GetUUID() {
        Desktop.enter("General.GetUUID");
        return "uuid-from-deficient-class";
    }

    public String GetOSVersion() {
        Desktop.enter("General.GetOSVersion");
        return "deficient";
    }

    public void RemoveSplashScreen() {
        Desktop.enter("General.RemoveSplashScreen");
    }
}

package com.corvantel.General;

import com.corvantel.desktop.Desktop;

/** Lacks the last method of the table (RemoveSplashScreen). */
public class General {
    public General() {
        Desktop.enter("General.<init>");
    }

    public String GetUUID() { return "uuid"; }
    public String GetOSVersion() { return "os"; }
    public boolean IsDeviceTablet() { return true; }
}

package com.corvantel.NetworkDetails;

import com.corvantel.desktop.Desktop;

/**
 * Connectivity on desktop: the type starts as "-Dlexavine.network.type" ("wifi" by default; "mobile", or anything
 * else for none) and can be switched, each switch calling OnConnectivityEventJniCallback from the callback thread.
 * The carrier is "-Dlexavine.network.carrier" (empty by default).
 */
public class NetworkInfo {
    private static volatile String type = System.getProperty("lexavine.network.type", "wifi");
    private static volatile NetworkInfo current;

    public NetworkInfo() {
        Desktop.enter("NetworkInfo.<init>");
        current = this;
    }

    private native void OnConnectivityEventJniCallback();

    public String NetworkInfo_ConnectionType() {
        Desktop.enter("NetworkInfo.NetworkInfo_ConnectionType");
        return type;
    }

    public String NetworkInfo_CarrierName() {
        Desktop.enter("NetworkInfo.NetworkInfo_CarrierName");
        return System.getProperty("lexavine.network.carrier", "");
    }

    /** Switches the connection type and reports the change from the callback thread. */
    public static void switchTo(String newType) {
        type = newType == null ? "" : newType;
        Desktop.later(0, new Runnable() {
            @Override
            public void run() {
                reportHere();
            }
        });
    }

    /** Reports a change on the calling thread (to the newest object; none before one exists). */
    public static void reportHere() {
        NetworkInfo info = current;
        if (info != null) info.OnConnectivityEventJniCallback();
    }
}

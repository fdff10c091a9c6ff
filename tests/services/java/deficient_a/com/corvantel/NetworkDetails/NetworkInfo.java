package com.corvantel.NetworkDetails;

import com.corvantel.desktop.Desktop;

/** No constructor without arguments. */
public class NetworkInfo {
    public NetworkInfo(String type) {
        Desktop.enter("NetworkInfo.<init>", type);
    }

    private native void OnConnectivityEventJniCallback();

    public String NetworkInfo_ConnectionType() {
        Desktop.enter("NetworkInfo.NetworkInfo_ConnectionType");
        return "wifi";
    }

    public String NetworkInfo_CarrierName() { return ""; }
}

package com.corvantel.Notifications;

import com.corvantel.desktop.Desktop;

/** The whole table and the natives, but Init answers false; reading the launch type delivers a remote
 *  notification before it returns. */
public class AndroidNotification {
    private native void OnRegister();
    private native void OnUnregister();
    private native void OnRemoteNotification(String type, String payload);
    private native void SetRemoteNotificationToken(String token);
    private native void OnToast(String text);

    public boolean Init() {
        Desktop.enter("AndroidNotification.Init");
        return false;
    }

    public void AndroidNotificationCreate(String id, String title, String message, String subtitle, String data,
                                          long fireTime, int flag) {}

    public int AndroidNotificationGetLaunchNotification() {
        Desktop.enter("AndroidNotification.AndroidNotificationGetLaunchNotification");
        OnRemoteNotification("eventWordNotify", "7");
        return 2;
    }

    public boolean AndroidNotificationErase(String id) { return false; }
    public boolean IsAndroidNotificationPresent(String id) { return false; }
    public void AndroidNotificationSetAppBadge(int n) {}
    public int AndroidNotificationGetAppBadge() { return 0; }
    public void AndroidNotificationClearAppBadge() {}
}

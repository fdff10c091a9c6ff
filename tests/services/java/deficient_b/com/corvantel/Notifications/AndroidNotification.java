package com.corvantel.Notifications;

/** Answers launch types outside 0..2: 3, then -1. */
public class AndroidNotification {
    private int launches;

    private native void OnRegister();
    private native void OnUnregister();
    private native void OnRemoteNotification(String type, String payload);
    private native void SetRemoteNotificationToken(String token);
    private native void OnToast(String text);

    public boolean Init() { return true; }

    public void AndroidNotificationCreate(String id, String title, String message, String subtitle, String data,
                                          long fireTime, int flag) {}

    public int AndroidNotificationGetLaunchNotification() { return launches++ == 0 ? 3 : -1; }

    public boolean AndroidNotificationErase(String id) { return false; }
    public boolean IsAndroidNotificationPresent(String id) { return true; }
    public void AndroidNotificationSetAppBadge(int n) {}
    public int AndroidNotificationGetAppBadge() { return 0; }
    public void AndroidNotificationClearAppBadge() {}
}

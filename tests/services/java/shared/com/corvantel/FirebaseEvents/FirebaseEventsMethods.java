package com.corvantel.FirebaseEvents;

import com.corvantel.desktop.Desktop;

/** The logging methods of the analytics handler, shared by the deficient handlers (found through inheritance). */
public class FirebaseEventsMethods {
    public void LogScreenName(String screen) { Desktop.enter("FirebaseEventsHandler.LogScreenName", screen); }
    public void LogBeforeLogin(String a, String b) {}
    public void LogLoginSuccess(String a) {}
    public void LogLoginFailed(String a) {}
    public void LogLoginChanged(String a, String b, String c, String d) {}
    public void LogTutorialBegin() {}
    public void LogTutorialEnd() {}
    public void LogLevelBegin(String a, int b) {}
    public void LogLevelEnd(String a, int b) {}
    public void LogEarnedIAP(String a, String b, int c, int d) {}
    public void LogSpendIAP(String a, String b, int c, int d, int e) {}
    public void LogEventOneParam(String a, String b, int c) {}
    public void LogEventTwoParam(String a, String b, String c, int d, int e) {}
}

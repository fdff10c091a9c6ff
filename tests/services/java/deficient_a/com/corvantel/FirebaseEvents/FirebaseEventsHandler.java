package com.corvantel.FirebaseEvents;

import com.corvantel.desktop.Desktop;

/** Its constructor throws, so no object can be made. */
public class FirebaseEventsHandler extends FirebaseEventsMethods {
    public FirebaseEventsHandler() {
        Desktop.enter("FirebaseEventsHandler.<init>");
        throw new IllegalStateException("analytics unavailable");
    }

    public boolean Init(String guid) { return true; }
}

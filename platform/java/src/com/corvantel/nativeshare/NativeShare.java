package com.corvantel.nativeshare;

import com.corvantel.desktop.Desktop;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

/**
 * The share sheet on desktop: each share is written to the "outbox" folder of the writable directory as
 * "share-N.json" (plus "share-N.png" for a picture), numbered by us, never named from the shared texts. The result
 * goes back through OnNativeShareCallback from the callback thread unless "-Dlexavine.share.result=false".
 */
public class NativeShare {
    private static int next = -1;
    private static volatile NativeShare current;

    public NativeShare() {
        Desktop.enter("NativeShare.<init>");
        current = this;
    }

    private native void OnNativeShareCallback(String result, boolean success);

    public boolean ShareMessage(String message, String url) {
        Desktop.enter("NativeShare.ShareMessage", message, url);
        return share("ShareMessage", null, "message", message, "url", url);
    }

    public boolean ShareTextMessage(String message, String url) {
        Desktop.enter("NativeShare.ShareTextMessage", message, url);
        return share("ShareTextMessage", null, "message", message, "url", url);
    }

    public boolean ShareImage(String title, String url, String picture) {
        Desktop.enter("NativeShare.ShareImage", title, url, picture);
        return share("ShareImage", picture, "title", title, "url", url);
    }

    public boolean ShareEmail(String subject, String body) {
        Desktop.enter("NativeShare.ShareEmail", subject, body);
        return share("ShareEmail", null, "subject", subject, "body", body);
    }

    /** A free share number in the outbox. */
    private static synchronized int number(Path outbox) throws IOException {
        if (next < 0) {
            next = 1;
            try (java.util.stream.Stream<Path> files = Files.list(outbox)) {
                files.map(p -> p.getFileName().toString())
                        .filter(n -> n.matches("share-\\d{1,9}\\.json"))
                        .forEach(n -> next = Math.max(next, Integer.parseInt(n.replaceAll("\\D", "")) + 1));
            }
        }
        return next++;
    }

    private boolean share(String kind, String picture, String key1, String value1, String key2, String value2) {
        boolean ok;
        try {
            Path outbox = Desktop.writableFile("outbox");
            Files.createDirectories(outbox);
            int n = number(outbox);
            if (picture != null) {
                Files.copy(Path.of(picture), outbox.resolve("share-" + n + ".png"), StandardCopyOption.REPLACE_EXISTING);
            }
            String json = "{\"kind\":" + Desktop.json(kind) + ",\"" + key1 + "\":" + Desktop.json(value1) + ",\""
                    + key2 + "\":" + Desktop.json(value2) + "}\n";
            Files.write(outbox.resolve("share-" + n + ".json"), json.getBytes(StandardCharsets.UTF_8));
            ok = true;
        } catch (IOException | RuntimeException e) {
            // The message would carry the picture path or the shared texts: name the failure only.
            System.err.println("lexavine-java: share not written (" + e.getClass().getSimpleName() + ")");
            ok = false;
        }
        if (Boolean.parseBoolean(System.getProperty("lexavine.share.result", "true"))) {
            boolean success = ok;
            Desktop.later(0, () -> OnNativeShareCallback(kind, success));
        }
        return ok;
    }

    /** A share result from the callback thread, as if the sheet had answered; false before a sheet exists. */
    public static boolean deliverResult(String result, boolean success) {
        NativeShare sheet = current;
        if (sheet == null) return false;
        Desktop.later(0, () -> sheet.OnNativeShareCallback(result, success));
        return true;
    }
}

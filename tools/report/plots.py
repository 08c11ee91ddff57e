"""The report's pictures: camera path per axis, call time, margin use, contact sheet."""

import cv2
import matplotlib
import numpy as np

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def plot_paths(path, times, path_in, path_out, truth):
    labels = ("horizontal (px)", "vertical (px)", "roll (deg)")
    scale = (1.0, 1.0, 180.0 / np.pi)
    fig, axes = plt.subplots(3, 1, figsize=(10, 8), sharex=True)
    for k, ax in enumerate(axes):
        ax.plot(times, truth[:, k] * scale[k], color="0.6", lw=1, ls="--",
                label="true camera (ground truth)")
        ax.plot(times, path_in[:, k] * scale[k], color="tab:red", lw=1.2,
                label="captured (tracked)")
        ax.plot(times, path_out[:, k] * scale[k], color="tab:blue", lw=1.2,
                label="stabilised (tracked)")
        ax.set_ylabel(labels[k])
        ax.grid(alpha=0.3)
    axes[0].legend(loc="upper left", fontsize=8)
    axes[-1].set_xlabel("time (s)")
    fig.suptitle("Image path of the scene per axis: captured vs stabilised")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def plot_series(path, x, series, ylabel, title, xlabel="frame"):
    fig, ax = plt.subplots(figsize=(10, 3.6))
    for label, values in series:
        ax.plot(x, values, lw=1.2, label=label)
    ax.set_xlabel(xlabel)
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.grid(alpha=0.3)
    if len(series) > 1:
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def label(image, text):
    out = image.copy()
    cv2.putText(out, text, (12, 34), cv2.FONT_HERSHEY_SIMPLEX, 1.0, (0, 0, 0), 5, cv2.LINE_AA)
    cv2.putText(out, text, (12, 34), cv2.FONT_HERSHEY_SIMPLEX, 1.0, (255, 255, 255), 2,
                cv2.LINE_AA)
    return out


def with_crosshair(image):
    """A fixed mark at the image centre, so that motion between tiles shows."""
    out = image.copy()
    h, w = out.shape[:2]
    cv2.line(out, (w // 2 - 40, h // 2), (w // 2 + 40, h // 2), (255, 255, 255), 2)
    cv2.line(out, (w // 2, h // 2 - 40), (w // 2, h // 2 + 40), (255, 255, 255), 2)
    return out


def contact_sheet(path, pairs, scale=0.4):
    """pairs: (frame index, captured crop, stabilised frame); two rows of tiles."""
    top, bottom = [], []
    for index, captured, stabilised in pairs:
        top.append(label(with_crosshair(captured), "captured %d" % index))
        bottom.append(label(with_crosshair(stabilised), "stabilised %d" % index))
    sheet = np.vstack([np.hstack(top), np.hstack(bottom)])
    sheet = cv2.resize(sheet, None, fx=scale, fy=scale, interpolation=cv2.INTER_AREA)
    cv2.imwrite(path, sheet)

// The ID card as a picture and as files: drawn on a canvas from the card window's own
// elements, as PNG at 300 dots an inch and as a one-page PDF at the card's true size.
const DesignDotsPerInch = 96;
export const FileDotsPerInch = 300;

// A font as canvas takes it, from an element's computed style, at the picture's scale.
function canvasFont(style, scale, px) {
    const size = parseFloat(style.fontSize) / px * scale;
    return `${style.fontWeight} ${size}px ${style.fontFamily}`;
}

// Where an element's first line of text has its baseline on the screen: an empty inline block
// sits with its bottom there.
function baselineOf(element) {
    const probe = document.createElement('span');
    probe.style.cssText = 'display: inline-block; width: 0; height: 0; vertical-align: baseline';
    element.prepend(probe);
    const baseline = probe.getBoundingClientRect().bottom;
    probe.remove();
    return baseline;
}

// Draws the card's client area, without 印刷, as the desktop prints it: each label's
// text at its place and in its colour, cut at its box, the portrait in its sunken edge.
export function drawCard(client, dotsPerInch) {
    const px = client.getBoundingClientRect().width / Number(client.dataset.width);
    const scale = dotsPerInch / DesignDotsPerInch;
    const canvas = document.createElement('canvas');
    canvas.width = Math.round(Number(client.dataset.width) * scale);
    canvas.height = Math.round(Number(client.dataset.height) * scale);
    const context = canvas.getContext('2d');
    context.fillStyle = getComputedStyle(client).backgroundColor;
    context.fillRect(0, 0, canvas.width, canvas.height);
    const origin = client.getBoundingClientRect();
    const place = (element) => {
        const box = element.getBoundingClientRect();
        return { x: (box.left - origin.left) / px * scale, y: (box.top - origin.top) / px * scale,
                 width: box.width / px * scale, height: box.height / px * scale };
    };
    const face = client.querySelector('.picture');
    if (face) {
        const box = place(face);
        const edge = 2 * scale;
        context.fillStyle = '#808080';
        context.fillRect(box.x, box.y, box.width, box.height);
        context.fillStyle = '#ffffff';
        context.fillRect(box.x + edge, box.y + edge, box.width - edge, box.height - edge);
        const image = face.querySelector('img');
        if (image && image.complete && image.naturalWidth) {
            context.imageSmoothingEnabled = false;
            context.drawImage(image, box.x + edge, box.y + edge, box.width - 2 * edge,
                              box.height - 2 * edge);
        }
    }
    for (const label of client.querySelectorAll('.label, .cardline')) {
        const box = place(label);
        const style = getComputedStyle(label);
        context.save();
        context.beginPath();
        context.rect(box.x, box.y, box.width, box.height);
        context.clip();
        context.font = canvasFont(style, scale, px);
        context.fillStyle = style.color;
        context.textBaseline = 'alphabetic';
        context.fillText(label.textContent, box.x, (baselineOf(label) - origin.top) / px * scale);
        context.restore();
    }
    return canvas;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) {
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes) {
        c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
}

// The canvas's PNG with a pHYs chunk that says its dots an inch, after the header chunk.
export async function pngAt(canvas, dotsPerInch) {
    const blob = await new Promise((done) => canvas.toBlob(done, 'image/png'));
    const png = new Uint8Array(await blob.arrayBuffer());
    const perMetre = Math.round(dotsPerInch / 0.0254);
    const chunk = new Uint8Array(21);
    const view = new DataView(chunk.buffer);
    view.setUint32(0, 9);
    chunk.set([0x70, 0x48, 0x59, 0x73], 4);
    view.setUint32(8, perMetre);
    view.setUint32(12, perMetre);
    chunk[16] = 1;
    view.setUint32(17, crc32(chunk.subarray(4, 17)));
    // The signature (8 bytes) and the header chunk (25 bytes) come first.
    const out = new Uint8Array(png.length + chunk.length);
    out.set(png.subarray(0, 33), 0);
    out.set(chunk, 33);
    out.set(png.subarray(33), 33 + chunk.length);
    return new Blob([out], { type: 'image/png' });
}

// One page the card's size (in points, 20 twips each) with the card's picture on it whole.
export async function pdfOf(canvas, widthTwips, heightTwips) {
    const jpeg = await new Promise((done) => canvas.toBlob(done, 'image/jpeg', 0.95));
    const image = new Uint8Array(await jpeg.arrayBuffer());
    const width = widthTwips / 20;
    const height = heightTwips / 20;
    const encoder = new TextEncoder();
    const parts = [];
    const offsets = [];
    let length = 0;
    const add = (part) => {
        const bytes = typeof part === 'string' ? encoder.encode(part) : part;
        parts.push(bytes);
        length += bytes.length;
    };
    const object = (number, body, stream) => {
        offsets[number] = length;
        add(`${number} 0 obj\n${body}\n`);
        if (stream) {
            add('stream\n');
            add(stream);
            add('\nendstream\n');
        }
        add('endobj\n');
    };
    add('%PDF-1.4\n%\xe2\xe3\xcf\xd3\n');
    const drawing = encoder.encode(`q ${width} 0 0 ${height} 0 0 cm /Card Do Q`);
    object(1, '<< /Type /Catalog /Pages 2 0 R >>');
    object(2, '<< /Type /Pages /Kids [3 0 R] /Count 1 >>');
    object(3, `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${width} ${height}] ` +
              '/Resources << /XObject << /Card 4 0 R >> >> /Contents 5 0 R >>');
    object(4, `<< /Type /XObject /Subtype /Image /Width ${canvas.width} /Height ${canvas.height} ` +
              `/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length ${image.length} >>`,
           image);
    object(5, `<< /Length ${drawing.length} >>`, drawing);
    const xref = length;
    add(`xref\n0 6\n0000000000 65535 f \n${offsets.slice(1).map((offset) =>
        `${String(offset).padStart(10, '0')} 00000 n \n`).join('')}`);
    add(`trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`);
    return new Blob(parts, { type: 'application/pdf' });
}

export function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The cards over the game: loading bricks until the first frame, and the card shown when the
// game has ended or could not start, with its button.
const loading = document.getElementById('loading');
const ended = document.getElementById('ended');
const text = document.getElementById('ended-text');
const button = document.getElementById('again');

export const CARDS = {
  end: { text: 'Well built!', button: 'Play again', from: 'title' },
  quit: { text: 'Bye! See you soon.', button: 'Play again', from: 'title' },
  // Content unreadable, or a file of the page missing, refused or too slow to come.
  broken: { text: 'The game could not start.', button: 'Try again', from: 'here' },
};

export function loaded() {
  loading.classList.add('gone');
}

let shown = null;
export function show(name) {
  const card = CARDS[name] || CARDS.broken;
  shown = card;
  loading.classList.add('gone');
  text.textContent = card.text;
  button.textContent = card.button;
  ended.classList.add('shown');
}

button.addEventListener('click', function () {
  // Trying again keeps the address (?scene=4); playing again starts from the title.
  if (shown && shown.from === 'here') location.reload();
  else location.href = location.pathname;
});
